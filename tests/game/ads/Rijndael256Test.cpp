/*
 * Tests the block cipher below the policy format, without pass phrase, Base64 or padding. Stored
 * known answers check single blocks in both directions; the CBC tests then build on encryptBlock
 * to work out by hand what the chained result must be, and check which buffer sizes are refused.
 */
#include "game/ads/Rijndael256.h"

#include "tests/game/ads/CipherFixtures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using policy_cipher::Rijndael256;

template <std::size_t N> std::array<std::uint8_t, N> fromHex(const std::string& hex) {
    std::array<std::uint8_t, N> bytes{};
    EXPECT_EQ(hex.size(), 2 * N) << hex;
    // The second condition guards against short input, which the EXPECT above reports without
    // stopping. Missing digits leave their bytes zero; a complete pair such as "0a" becomes 10.
    for (std::size_t i = 0; i < N && 2 * i + 1 < hex.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    }
    return bytes;
}

struct KnownAnswer {
    Rijndael256::Key key;
    Rijndael256::Block plain;
    Rijndael256::Block cipher;
};

// Lines "key=HEX pt=HEX ct=HEX".
std::vector<KnownAnswer> knownAnswers() {
    std::istringstream lines(cipher_fixtures::readFixture("ecb-256-256.txt"));
    std::vector<KnownAnswer> answers;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        std::istringstream fields(line);
        std::string key, plain, cipher;
        fields >> key >> plain >> cipher;
        // A field missing from the line leaves its string empty, which fails the prefix test too.
        if (!key.starts_with("key=") || !plain.starts_with("pt=") || !cipher.starts_with("ct=")) {
            ADD_FAILURE() << "malformed known-answer line: " << line;
            // The failure is recorded, yet the remaining lines are still read and tested.
            continue;
        }
        // The offsets 4 and 3 skip "key=" and the shorter "pt=" and "ct=". Each value must then be
        // 64 hex digits.
        answers.push_back({fromHex<32>(key.substr(4)), fromHex<32>(plain.substr(3)),
                           fromHex<32>(cipher.substr(3))});
    }
    return answers;
}

TEST(Rijndael256Test, EveryKnownAnswerEncryptsAndDecryptsOneBlock) {
    const std::vector<KnownAnswer> answers = knownAnswers();
    // With no answers the loop would check nothing and the test would pass.
    ASSERT_FALSE(answers.empty());
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const Rijndael256 cipher(answers[i].key);
        // Counts the answers kept, so blank or malformed lines in the file shift the number.
        EXPECT_EQ(cipher.encryptBlock(answers[i].plain), answers[i].cipher) << "line " << i + 1;
        EXPECT_EQ(cipher.decryptBlock(answers[i].cipher), answers[i].plain) << "line " << i + 1;
    }
}

TEST(Rijndael256Test, CbcChainsEachBlockOnThePreviousCipherBlock) {
    Rijndael256::Key key{};
    Rijndael256::Block iv{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(i);
        iv[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    const Rijndael256 cipher(key);
    // Two equal plain blocks.
    const std::vector<std::uint8_t> plain(2 * Rijndael256::blockBytes, 0x5A);
    std::vector<std::uint8_t> enciphered(plain.size());
    ASSERT_TRUE(cipher.encryptCbc(iv, plain, enciphered));

    // The expected first block is worked out by hand: plain XOR IV, then one block encryption. The
    // first byte going in is 5A ^ A0 = FA.
    Rijndael256::Block first{};
    for (std::size_t i = 0; i < first.size(); ++i) {
        first[i] = plain[i] ^ iv[i];
    }
    first = cipher.encryptBlock(first);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), enciphered.begin()));
    // Both plain blocks are equal, so the second cipher block could only match the first if the
    // chaining were missing.
    EXPECT_FALSE(std::equal(first.begin(), first.end(), enciphered.begin() + first.size()));

    std::vector<std::uint8_t> deciphered(plain.size());
    ASSERT_TRUE(cipher.decryptCbc(iv, enciphered, deciphered));
    EXPECT_EQ(deciphered, plain);
}

TEST(Rijndael256Test, CbcRefusesPartialBlocksAndMismatchedSizes) {
    const Rijndael256 cipher(Rijndael256::Key{});
    const Rijndael256::Block iv{};
    const std::vector<std::uint8_t> partial(Rijndael256::blockBytes + 1, 0);
    // The filler 0x11 reveals writes: after both refusals the output must be untouched. The input
    // is 33 bytes, one more than a block.
    std::vector<std::uint8_t> out(partial.size(), 0x11);
    EXPECT_FALSE(cipher.decryptCbc(iv, partial, out));
    EXPECT_FALSE(cipher.encryptCbc(iv, partial, out));
    EXPECT_EQ(out, std::vector<std::uint8_t>(partial.size(), 0x11));

    const std::vector<std::uint8_t> block(Rijndael256::blockBytes, 0);
    std::vector<std::uint8_t> twoBlocks(2 * Rijndael256::blockBytes);
    // Both sizes are whole blocks here, 32 and 64, so it is the mismatch that is refused.
    EXPECT_FALSE(cipher.decryptCbc(iv, block, twoBlocks));
}

} // namespace
