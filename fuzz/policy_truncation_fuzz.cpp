// Fuzzes the policy decipherment with the fixture policy's bytes cut short and
// altered by the input, re-encoded as Base64 and deciphered with the right
// pass phrase. The first two input bytes give the length kept; every further
// three bytes flip bits of one kept byte (two bytes of position, one of bits).
// Whatever they hold, decipher() must not crash or throw, must refuse a
// length that is not salt, IV and whole blocks with the length's own fault,
// and must answer with either a fault or UTF-8 text of a length the cipher
// text allows.
#include "PolicyFixture.h"
#include "game/ads/PolicyCipher.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace faults = policy_cipher::faults;
using Bytes = std::vector<std::uint8_t>;

using policy_fuzz::fixturePassPhrase;
using policy_fuzz::readFixture;
constexpr std::size_t headerBytes = policy_cipher::saltBytes + policy_cipher::ivBytes;
constexpr std::size_t blockBytes = policy_cipher::Rijndael256::blockBytes;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "policy_truncation_fuzz: %s\n", what.c_str());
    std::abort();
}

const Bytes& policyBytes() {
    static const Bytes bytes = [] {
        auto decoded = policy_cipher::decodeBase64(readFixture("UserContent.txt"));
        if (!decoded) {
            fail("the fixture policy is not Base64");
        }
        return *decoded;
    }();
    return bytes;
}

const std::string& plainText() {
    static const std::string text = readFixture("UserContent.plain.txt");
    return text;
}

std::string encodeWithOpenSsl(const Bytes& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

Bytes mutated(const std::uint8_t* data, std::size_t size, bool& changed) {
    Bytes bytes = policyBytes();
    changed = false;
    if (size >= 2) {
        const std::size_t length = (data[0] | (data[1] << 8)) % (bytes.size() + 1);
        changed = length != bytes.size();
        bytes.resize(length);
    }
    for (std::size_t k = 2; k + 3 <= size && !bytes.empty(); k += 3) {
        const std::size_t position = (data[k] | (data[k + 1] << 8)) % bytes.size();
        bytes[position] ^= data[k + 2];
        changed = changed || data[k + 2] != 0;
    }
    return bytes;
}

void checkLengthFault(std::size_t length, const policy_cipher::Deciphered& result) {
    if (length < headerBytes + blockBytes) {
        if (result.fault != faults::tooShort) {
            fail("a cut below one block was not refused as too short: " + result.fault);
        }
    } else if ((length - headerBytes) % blockBytes != 0) {
        if (result.fault != faults::notWholeBlocks) {
            fail("a cut inside a block was not refused as such: " + result.fault);
        }
    }
}

void checkAnswer(std::size_t length, const policy_cipher::Deciphered& result) {
    if (!result.ok) {
        if (!result.text.empty()) {
            fail("a refused text still returned plain text");
        }
        if (result.fault != faults::tooShort && result.fault != faults::notWholeBlocks &&
            result.fault != faults::badPadding && result.fault != faults::notUtf8) {
            fail("an unexpected fault: " + result.fault);
        }
        return;
    }
    const std::size_t cipherBytes = length - headerBytes;
    if (result.text.size() >= cipherBytes || result.text.size() + blockBytes < cipherBytes ||
        !policy_cipher::isUtf8(result.text) || !result.fault.empty()) {
        fail("an accepted text does not fit its cipher text");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool changed = false;
    const Bytes bytes = mutated(data, size, changed);
    const std::string text = encodeWithOpenSsl(bytes);
    if (policy_cipher::decodeBase64(text) != bytes) {
        fail("Base64 of the bytes did not read back as the same bytes");
    }
    const policy_cipher::Deciphered result = policy_cipher::decipher(text, fixturePassPhrase);
    checkLengthFault(bytes.size(), result);
    checkAnswer(bytes.size(), result);
    if (!changed && (!result.ok || result.text != plainText())) {
        fail("the untouched policy did not decipher to its text: " + result.fault);
    }
    return 0;
}
