// Fuzzes the policy decipherment with arbitrary bytes as the delivered text
// and a fixed pass phrase. Whatever they hold, decipher() must not crash or
// throw and must answer consistently: a fault and no text, or UTF-8 text and
// no fault. Text the Base64 reader accepts, less the whitespace of wrapped
// lines, must be exactly what an independent encoder writes for the bytes it
// read.
#include "game/ads/PolicyCipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace faults = policy_cipher::faults;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "policy_base64_fuzz: %s\n", what.c_str());
    std::abort();
}

std::string encodeWithOpenSsl(const std::vector<std::uint8_t>& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string_view withoutSurroundingSpace(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The characters of the text: without the space around it and without the
// spaces, tabs, CRs and LFs of wrapped lines inside it.
std::string base64Characters(std::string_view text) {
    std::string characters;
    for (const char c : withoutSurroundingSpace(text)) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            characters += c;
        }
    }
    return characters;
}

void checkBase64Reading(std::string_view text) {
    const auto bytes = policy_cipher::decodeBase64(text);
    if (bytes && encodeWithOpenSsl(*bytes) != base64Characters(text)) {
        fail("accepted Base64 that is not the canonical form of its bytes");
    }
}

void checkAnswer(const policy_cipher::Deciphered& result) {
    if (result.ok) {
        if (!result.fault.empty() || !policy_cipher::isUtf8(result.text)) {
            fail("an accepted text carries a fault or is not UTF-8");
        }
        return;
    }
    if (!result.text.empty()) {
        fail("a refused text still returned plain text");
    }
    for (const std::string_view known :
         {faults::notBase64, faults::tooShort, faults::notWholeBlocks, faults::keyDerivation,
          faults::badPadding, faults::notUtf8}) {
        if (result.fault == known) {
            return;
        }
    }
    fail("an unknown fault: " + result.fault);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkBase64Reading(text);
    checkAnswer(policy_cipher::decipher(text, "fuzz pass phrase"));
    return 0;
}
