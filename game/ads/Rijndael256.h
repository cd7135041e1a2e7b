#pragma once
// Rijndael with a 256-bit block and a 256-bit key (14 rounds). The 128-bit
// block standard cipher is a special case of it that crypto libraries offer;
// the wide block the policy text uses is not, so it is written here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace policy_cipher {

class Rijndael256 {
public:
    static constexpr std::size_t blockBytes = 32;
    static constexpr std::size_t keyBytes = 32;
    static constexpr int rounds = 14;
    using Block = std::array<std::uint8_t, blockBytes>;
    using Key = std::array<std::uint8_t, keyBytes>;

    explicit Rijndael256(const Key& key);
    // Wipes the round keys.
    ~Rijndael256();
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    Block encryptBlock(const Block& plain) const;
    Block decryptBlock(const Block& cipher) const;

    // Cipher-block chaining. Both spans must have the same size, a multiple
    // of blockBytes; returns false (writing nothing) when they do not.
    // `plain` may not overlap `cipher`.
    bool decryptCbc(const Block& iv, std::span<const std::uint8_t> cipher,
                    std::span<std::uint8_t> plain) const;
    bool encryptCbc(const Block& iv, std::span<const std::uint8_t> plain,
                    std::span<std::uint8_t> cipher) const;

private:
    void addRoundKey(Block& state, int round) const;

    std::array<std::uint8_t, blockBytes*(rounds + 1)> roundKeys_{};
};

} // namespace policy_cipher
