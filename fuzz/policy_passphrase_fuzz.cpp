// Fuzzes the policy decipherment with the delivered fixture policy and
// arbitrary bytes as the pass phrase. Whatever they hold, decipher() must not
// crash or throw; a wrong pass phrase must end in a padding or UTF-8 fault,
// and any pass phrase that deciphers must give the policy's own text.
#include "PolicyFixture.h"
#include "game/ads/PolicyCipher.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

namespace faults = policy_cipher::faults;

using policy_fuzz::fixturePassPhrase;
using policy_fuzz::readFixture;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "policy_passphrase_fuzz: %s\n", what.c_str());
    std::abort();
}

const std::string& policyText() {
    static const std::string text = readFixture("UserContent.txt");
    return text;
}

const std::string& plainText() {
    static const std::string text = readFixture("UserContent.plain.txt");
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view passPhrase(reinterpret_cast<const char*>(data), size);
    const policy_cipher::Deciphered result = policy_cipher::decipher(policyText(), passPhrase);
    // HMAC pads short keys with zero bytes, so the pass phrase followed by NUL
    // bytes derives the same key: "ok" alone does not mean the input was the
    // pass phrase, but the text must then be the policy.
    if (result.ok) {
        if (result.text != plainText() || !result.fault.empty()) {
            fail("a pass phrase deciphered to another text");
        }
        return 0;
    }
    if (passPhrase == fixturePassPhrase) {
        fail("the right pass phrase was refused: " + result.fault);
    }
    if (!result.text.empty() ||
        (result.fault != faults::badPadding && result.fault != faults::notUtf8)) {
        fail("a wrong pass phrase gave an unexpected answer: " + result.fault);
    }
    return 0;
}
