/*
 * Checks the policy cipher stage by stage: strict Base64, the split into salt, IV and cipher text,
 * key derivation, CBC deciphering in 32-byte blocks, padding, and UTF-8. A message that fails a
 * stage must come back with that stage's fault. Inputs come from two sources. The fixture pair on
 * disk holds a cipher text and its known plain text, while encipher() builds messages with any
 * padding a test wants. Since encipher() uses the same key derivation and block cipher as the code
 * under test, an error shared by both directions would cancel out there; the fixture is what pins
 * the format down.
 */
#include "game/ads/PolicyCipher.h"

#include "tests/game/ads/CipherFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace faults = policy_cipher::faults;
using cipher_fixtures::encodeBase64;
using cipher_fixtures::readFixture;
using cipher_fixtures::wrappedInLines;
using policy_cipher::decipher;
using policy_cipher::Deciphered;
using policy_cipher::Rijndael256;
using Bytes = std::vector<std::uint8_t>;

// The key is derived from this text, so it has to match the one UserContent.txt was enciphered
// with to the character. If the fixture is enciphered anew under another phrase, change it here
// and in the near misses of the wrong-phrase test.
constexpr std::string_view fixturePassPhrase = "Sn0wPolicy!2026x";

// Copies by length, so embedded NULs survive, and a char above 0x7F becomes the same byte value
// whether char is signed or not.
Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes fixtureBytes() {
    std::optional<Bytes> bytes = policy_cipher::decodeBase64(readFixture("UserContent.txt"));
    // A failed decode is recorded but does not stop the caller, which gets no bytes; the caller's
    // own size check has to end the test.
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(Bytes{});
}

// Base64 of salt + IV + `paddedPlain` enciphered under `passPhrase`;
// `paddedPlain` is whole blocks and carries whatever padding the test wants.
std::string encipher(const Bytes& paddedPlain, std::string_view passPhrase) {
    // Holds the salt followed by the IV, 64 bytes together; the cipher text is appended once it
    // exists.
    Bytes out(policy_cipher::saltBytes + policy_cipher::ivBytes);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A fixed pattern keeps each run the same: 3, 10, 17 and so on, wrapping from 255 at index
        // 36 to 6 at index 37.
        out[i] = static_cast<std::uint8_t>(7 * i + 3);
    }
    Rijndael256::Key key{};
    EXPECT_TRUE(
        policy_cipher::deriveKey(passPhrase, std::span(out).first(policy_cipher::saltBytes), key));
    Rijndael256::Block iv{};
    // The IV starts right behind the salt, where decipher() has to look for it.
    std::copy_n(out.begin() + policy_cipher::saltBytes, iv.size(), iv.begin());
    Bytes cipherText(paddedPlain.size());
    // No padding is added here, so the output is as long as the input, and the input must already
    // be whole blocks.
    EXPECT_TRUE(Rijndael256(key).encryptCbc(iv, paddedPlain, cipherText));
    out.insert(out.end(), cipherText.begin(), cipherText.end());
    return encodeBase64(out);
}

// `text` followed by `pad` bytes of value `value`.
Bytes padded(std::string_view text, std::size_t pad, std::uint8_t value) {
    // Count and value are separate so that a test can make them disagree. Ten characters with 22
    // bytes of 22 fill a block correctly; 31 characters with one byte of 0 do not.
    Bytes bytes = bytesOf(text);
    bytes.insert(bytes.end(), pad, value);
    return bytes;
}

TEST(PolicyCipherTest, TheFixturePolicyDeciphersByteForByte) {
    const Deciphered result = decipher(readFixture("UserContent.txt"), fixturePassPhrase);
    // Stops the test with the fault's name, as comparing the texts would say nothing more after a
    // failure.
    ASSERT_TRUE(result.ok) << result.fault;
    EXPECT_EQ(result.text, readFixture("UserContent.plain.txt"));
    EXPECT_TRUE(result.fault.empty());
}

TEST(PolicyCipherTest, WhitespaceAroundTheTextIsIgnored) {
    const std::string text = readFixture("UserContent.txt");
    const std::string plain = readFixture("UserContent.plain.txt");
    for (const std::string& delivered : {text + "\n", text + "\r\n", " \t" + text + "\n\n"}) {
        const Deciphered result = decipher(delivered, fixturePassPhrase);
        EXPECT_TRUE(result.ok) << result.fault;
        EXPECT_EQ(result.text, plain);
    }
}

TEST(PolicyCipherTest, TheFixturePolicyWrappedInLinesReadsTheSameText) {
    const std::string text = readFixture("UserContent.txt");
    const std::string plain = readFixture("UserContent.plain.txt");
    // Makes sure that wrapping at 76 gives more than three lines, and that the cut at 152 below
    // lies inside the text.
    ASSERT_GT(text.size(), 76u * 3);
    // Both widths are multiples of four, so these breaks fall between Base64 groups; breaks inside
    // a group are covered by the strict reading test. The row without a final break wraps the
    // first 152 characters as two lines and leaves the rest as one long line.
    const struct {
        const char* name;
        std::string delivered;
    } cases[] = {
        {"76 columns, LF", wrappedInLines(text, 76, "\n")},
        {"76 columns, CRLF", wrappedInLines(text, 76, "\r\n")},
        {"64 columns, LF", wrappedInLines(text, 64, "\n")},
        {"76 columns, no break after the last line",
         wrappedInLines(text.substr(0, 152), 76, "\n") + text.substr(152)},
        {"76 columns, indented", "  " + wrappedInLines(text, 76, "\n\t")},
    };
    for (const auto& [name, delivered] : cases) {
        const Deciphered result = decipher(delivered, fixturePassPhrase);
        EXPECT_TRUE(result.ok) << name << ": " << result.fault;
        EXPECT_EQ(result.text, plain) << name;
    }
}

TEST(PolicyCipherTest, AWrongPassPhraseIsAFaultWithoutKeyMaterial) {
    const std::string text = readFixture("UserContent.txt");
    // An empty phrase, a changed case, a missing last character, a trailing space, a changed last
    // character, and a longer phrase. No row gets a fault of its own: each derives some other key
    // and fails later.
    for (const std::string_view passPhrase :
         {"", "sn0wPolicy!2026x", "Sn0wPolicy!2026", "Sn0wPolicy!2026x ", "Sn0wPolicy!2026y",
          "a much longer pass phrase than the sixteen characters of the real one"}) {
        const Deciphered result = decipher(text, passPhrase);
        EXPECT_FALSE(result.ok) << '"' << passPhrase << '"';
        // A wrong key yields noise. Its last bytes mostly fail the padding check, but noise ending
        // in a byte of 1 passes as padded, and then the UTF-8 check has to refuse it. Either fault
        // is therefore right.
        EXPECT_TRUE(result.fault == faults::badPadding || result.fault == faults::notUtf8)
            << '"' << passPhrase << "\": " << result.fault;
        EXPECT_TRUE(result.text.empty());
    }
}

TEST(PolicyCipherTest, TruncatedInputIsRefusedByItsLength) {
    const Bytes bytes = fixtureBytes();
    // Guarantees that a prefix of 97 bytes exists and that cutting off the last block still leaves
    // at least one.
    ASSERT_GT(bytes.size(), 96u);
    // The shortest acceptable length is 64 bytes of salt and IV plus one block of 32, so 96. A
    // full message is 64 + 32n bytes: dropping 1 leaves a remainder of 31, dropping 31 a remainder
    // of 1.
    const struct {
        std::size_t length;
        std::string_view fault;
    } cases[] = {
        {0, faults::tooShort},
        {31, faults::tooShort},
        {63, faults::tooShort},
        {64, faults::tooShort}, // salt and IV, no cipher text
        {65, faults::tooShort},
        {95, faults::tooShort}, // one byte short of the first block
        {97, faults::notWholeBlocks},
        {bytes.size() - 1, faults::notWholeBlocks},
        {bytes.size() - 31, faults::notWholeBlocks},
        // Whole blocks, but the padding went with the cut.
        {96, faults::badPadding},
        {bytes.size() - 32, faults::badPadding},
    };
    for (const auto& [length, fault] : cases) {
        // The cut is made on the decoded bytes and the rest encoded again, so the Base64 is valid
        // at each length and the fault must come from a later stage.
        const Deciphered result =
            decipher(encodeBase64(std::span(bytes).first(length)), fixturePassPhrase);
        EXPECT_FALSE(result.ok) << length << " bytes";
        EXPECT_EQ(result.fault, fault) << length << " bytes";
    }
}

TEST(PolicyCipherTest, TextThatIsNotBase64IsRefused) {
    const std::string text = readFixture("UserContent.txt");
    ASSERT_GT(text.size(), 100u);
    // Most rows that replace characters keep the length, so the character itself is at fault.
    // Position 100 is a multiple of four: "====" inserted there forms a group of its own and keeps
    // the length valid, leaving the misplaced padding as the reason.
    const std::string cases[] = {
        text.substr(0, 100) + "*" + text.substr(101),        // stray character
        text.substr(0, 100) + "-" + text.substr(101),        // URL-safe alphabet
        text.substr(0, 100) + "\f" + text.substr(100),       // form feed inside
        text.substr(0, 100) + "\v" + text.substr(100),       // vertical tab inside
        text.substr(0, text.size() - 1),                     // length not a multiple of four
        text.substr(0, 100) + "====" + text.substr(100),     // padding in the middle
        text.substr(0, text.size() - 2) + "=" + text.back(), // "x=y" at the end
        text.substr(0, 100) + "\xC3\xA9" + text.substr(102), // not ASCII
        text.substr(0, 100) + std::string(1, '\0') + text.substr(101),
    };
    for (const std::string& bad : cases) {
        const Deciphered result = decipher(bad, fixturePassPhrase);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.fault, faults::notBase64);
    }
}

TEST(PolicyCipherTest, Base64IsReadStrictly) {
    // No value means the text must be refused, whereas an empty one means it is accepted as zero
    // bytes. In "QR==" the R is 17, 010001: its top two bits finish the "A", and the 0001 left
    // over is not zero, so it is refused. "QQ==" leaves 0000 and passes. The row with a NUL gives
    // its length, since a plain literal would end at "QU".
    const struct {
        std::string_view text;
        std::optional<std::string_view> bytes;
    } cases[] = {
        {"", ""},
        {" \r\n", ""},
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUJD", "ABC"},
        {"QUJDRA==", "ABCD"},
        {"+/+/", "\xFB\xFF\xBF"},
        {"\tQUJD\r\n", "ABC"},
        {"QUJ", std::nullopt},
        {"QQ=", std::nullopt},
        {"Q===", std::nullopt},
        {"====", std::nullopt},
        {"QQ=Q", std::nullopt},
        {"QQ==QUJD", std::nullopt}, // padding before the end
        {"QR==", std::nullopt},     // left-over bits not zero
        {"QUJ=", std::nullopt},
        {"QU JD", "ABC"},
        {"QUJD\nQUJD", "ABCABC"},
        {"QUJD\r\nQUJD\r\n", "ABCABC"},
        {"Q U\tJ\r\nD", "ABC"},
        {"QQ=\n=", "A"},
        {"QUJD\n\nQQ==", "ABCA"},
        {"QQ==\nQUJD", std::nullopt}, // padding before the end, across a line
        {"QUJ\n", std::nullopt},
        {"QU\fJD", std::nullopt},
        {"QU\vJD", std::nullopt},
        {"QU\xC2\xA0JD", std::nullopt}, // a no-break space
        {std::string_view("QU\0JD", 5), std::nullopt},
        {"QUJ_", std::nullopt},
        {"QUJD.", std::nullopt},
    };
    for (const auto& [text, bytes] : cases) {
        const std::optional<Bytes> decoded = policy_cipher::decodeBase64(text);
        // Has to stop the test on a mismatch: the comparison below dereferences `decoded` on the
        // strength of `bytes` alone.
        ASSERT_EQ(decoded.has_value(), bytes.has_value()) << '"' << text << '"';
        if (bytes) {
            EXPECT_EQ(*decoded, bytesOf(*bytes)) << '"' << text << '"';
        }
    }
}

TEST(PolicyCipherTest, PaddingIsCheckedStrictly) {
    const std::string_view passPhrase = "a test phrase";
    const std::string_view text31 = "Thirty-one characters of text..";
    // The last byte n must lie in 1 to 32, and the last n bytes must all equal n. Digits followed
    // by 2, 3, 3 claim three bytes of padding but the first of them is 2, so the row is refused.
    // With 3, 2, 2 just two bytes are removed, and the 3 stays as part of the text.
    const struct {
        Bytes plain;
        std::optional<std::string_view> text;
    } cases[] = {
        {padded("0123456789", 22, 22), "0123456789"},
        {padded(text31, 1, 1), text31},
        {padded("", 32, 32), ""}, // a whole block of padding
        {padded(std::string(32, 'x'), 32, 32),
         std::string_view("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx")},
        {padded(text31, 1, 0), std::nullopt}, // pad value 0
        {padded("", 32, 33), std::nullopt},   // beyond a block
        {padded(std::string(32, 'x'), 32, 0xFF), std::nullopt},
        {padded("0123456789012345678901234567890\x03", 0, 0), std::nullopt},
        {padded("01234567890123456789012345678\x02", 2, 3), std::nullopt}, // unequal
        {padded("01234567890123456789012345678\x03", 2, 2), "01234567890123456789012345678\x03"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // encipher() takes whole blocks, so a miscounted row stops here instead of failing later
        // for another reason.
        ASSERT_EQ(cases[i].plain.size() % Rijndael256::blockBytes, 0u) << "case " << i;
        const Deciphered result = decipher(encipher(cases[i].plain, passPhrase), passPhrase);
        EXPECT_EQ(result.ok, cases[i].text.has_value()) << "case " << i << ": " << result.fault;
        if (cases[i].text) {
            EXPECT_EQ(result.text, *cases[i].text) << "case " << i;
        } else {
            EXPECT_EQ(result.fault, faults::badPadding) << "case " << i;
        }
    }
}

TEST(PolicyCipherTest, APlainTextThatIsNotUtf8IsRefused) {
    const std::string_view passPhrase = "a test phrase";
    // Nine bytes of text and 23 of padding fill one block correctly, so the message passes the
    // padding check and the UTF-8 check is what refuses it. 0xC0 0xAF is an overlong form of "/".
    const Deciphered result =
        decipher(encipher(padded("Policy \xC0\xAF", 23, 23), passPhrase), passPhrase);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.fault, faults::notUtf8);
    EXPECT_TRUE(result.text.empty());
}

TEST(PolicyCipherTest, OnlyWellFormedUtf8Passes) {
    // The rows sit on both sides of each limit for the second byte: at least A0 after E0, at most
    // 9F after ED, at least 90 after F0, at most 8F after F4. The literal before "ber" is split
    // because b and e would otherwise be read as further hex digits of the escape.
    const struct {
        std::string_view bytes;
        bool utf8;
    } cases[] = {
        {"", true},
        {"plain ASCII", true},
        {std::string_view("nul\0inside", 10), true},
        {"\xC3\x9C"
         "ber",
         true},                      // U+00DC
        {"\xC2\x80", true},          // U+0080, the smallest two-byte form
        {"\xE2\x82\xAC", true},      // U+20AC
        {"\xE0\xA0\x80", true},      // U+0800, the smallest three-byte form
        {"\xED\x9F\xBF", true},      // U+D7FF, just below the surrogates
        {"\xEE\x80\x80", true},      // U+E000, just above them
        {"\xEF\xBB\xBF", true},      // U+FEFF
        {"\xF0\x90\x80\x80", true},  // U+10000
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"\xC0\x80", false},         // overlong U+0000
        {"\xC1\xBF", false},         // overlong U+007F
        {"\xE0\x9F\xBF", false},     // overlong U+07FF
        {"\xF0\x8F\xBF\xBF", false}, // overlong U+FFFF
        {"\xED\xA0\x80", false},     // U+D800
        {"\xED\xBF\xBF", false},     // U+DFFF
        {"\xF4\x90\x80\x80", false}, // U+110000
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {"\x80", false}, // a continuation byte alone
        {"a\xBF", false},
        {"\xC3", false}, // truncated at the end
        {"\xE2\x82", false},
        {"\xF0\x9F\x98", false},
        {"\xE2\x28\xA1", false},     // second byte not a continuation
        {"\xF0\x9F\x98\x28", false}, // last byte not a continuation
        {"\xC3\x9C\xC3", false},
    };
    for (const auto& [bytes, utf8] : cases) {
        std::string hex;
        for (const char c : bytes) {
            // Writes each byte in decimal, despite the variable's name. Without the cast, 0xC3
            // would show as -61 instead of 195 where char is signed.
            hex += std::to_string(static_cast<unsigned char>(c)) + ' ';
        }
        EXPECT_EQ(policy_cipher::isUtf8(bytes), utf8) << hex;
    }
}

} // namespace
