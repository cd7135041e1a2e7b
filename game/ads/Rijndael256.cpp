/*
 * Computes the cipher's substitution tables at compile time from field arithmetic, so no table is
 * typed in by hand. The constructor expands the key into 15 round keys; encryptBlock uses them in
 * ascending order and decryptBlock in descending order, each undoing the other's steps. The two
 * CBC methods run these over a buffer. After construction the round keys are only read until the
 * destructor wipes them.
 */
#include "game/ads/Rijndael256.h"

#include <openssl/crypto.h>

#include <algorithm>

namespace policy_cipher {

namespace {

// The state is 4 rows by 8 columns, held column by column: byte r + 4c is
// row r of column c, the order in which blocks and round keys are laid out.
constexpr std::size_t columns = Rijndael256::blockBytes / 4;
constexpr std::size_t keyWords = Rijndael256::keyBytes / 4;
// How far each row moves left in ShiftRows with 8 columns.
constexpr std::array<std::size_t, 4> rowShifts = {0, 1, 3, 4};

constexpr std::uint8_t rotateLeft(std::uint8_t value, int bits) {
    return static_cast<std::uint8_t>((value << bits) | (value >> (8 - bits)));
}

// Multiplication by x in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr std::uint8_t timesX(std::uint8_t value) {
    // The cast drops the bit shifted out and the XOR reduces: 0x80 becomes 0x1B, while 0x40
    // becomes 0x80 with no reduction.
    return static_cast<std::uint8_t>((value << 1) ^ ((value & 0x80) != 0 ? 0x1B : 0x00));
}

// Sums by XOR the doublings of `a` that the set bits of `b` select. For 0x57 times 0x03, bit 0
// gives 0x57 and bit 1 gives 0xAE, so the product is 0xF9.
constexpr std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) {
            product ^= a;
        }
        a = timesX(a);
        b >>= 1;
    }
    return product;
}

// The substitution box: the multiplicative inverse followed by the affine
// map. Walks the field by powers of 3 (a generator), so p * q = 1 throughout.
constexpr std::array<std::uint8_t, 256> makeSubstitution() {
    std::array<std::uint8_t, 256> box{};
    std::uint8_t p = 1;
    std::uint8_t q = 1;
    do {
        p = static_cast<std::uint8_t>(p ^ timesX(p));
        // The shifts and the 0x09 correction divide q by 3 while p is multiplied by 3. On the
        // first pass p becomes 0x03 and q becomes 0xF6.
        q ^= static_cast<std::uint8_t>(q << 1);
        q ^= static_cast<std::uint8_t>(q << 2);
        q ^= static_cast<std::uint8_t>(q << 4);
        if ((q & 0x80) != 0) {
            q ^= 0x09;
        }
        const std::uint8_t affine =
            q ^ rotateLeft(q, 1) ^ rotateLeft(q, 2) ^ rotateLeft(q, 3) ^ rotateLeft(q, 4);
        box[p] = static_cast<std::uint8_t>(affine ^ 0x63);
    } while (p != 1);
    // Zero has no inverse and the walk never reaches it, so its entry is the affine constant
    // alone.
    box[0] = 0x63;
    return box;
}

constexpr std::array<std::uint8_t, 256> makeInverse(const std::array<std::uint8_t, 256>& box) {
    std::array<std::uint8_t, 256> inverse{};
    for (std::size_t i = 0; i < box.size(); ++i) {
        // Fills every entry only because `box` is a permutation of the 256 byte values.
        inverse[box[i]] = static_cast<std::uint8_t>(i);
    }
    return inverse;
}

constexpr std::array<std::uint8_t, 256> substitution = makeSubstitution();
constexpr std::array<std::uint8_t, 256> inverseSubstitution = makeInverse(substitution);
// Stops the build if the generated table is wrong at these points. For 0x01, its own inverse, the
// rotations sum to 0x1F, and 0x1F ^ 0x63 is 0x7C.
static_assert(substitution[0x00] == 0x63 && substitution[0x01] == 0x7C &&
              substitution[0x53] == 0xED && substitution[0xFF] == 0x16);

using Block = Rijndael256::Block;

void subBytes(Block& state, const std::array<std::uint8_t, 256>& box) {
    for (std::uint8_t& byte : state) {
        byte = box[byte];
    }
}

// Reads from a copy because the row is overwritten while it is still needed. Row 2 moves by 3: its
// column 0 takes the byte of column 3, and its column 7 wraps to column 2.
void shiftRows(Block& state) {
    const Block before = state;
    for (std::size_t row = 1; row < 4; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            state[row + 4 * column] = before[row + 4 * ((column + rowShifts[row]) % columns)];
        }
    }
}

void inverseShiftRows(Block& state) {
    const Block before = state;
    for (std::size_t row = 1; row < 4; ++row) {
        for (std::size_t column = 0; column < columns; ++column) {
            state[row + 4 * ((column + rowShifts[row]) % columns)] = before[row + 4 * column];
        }
    }
}

// Multiplies every column by the circulant matrix whose first row is `m`.
void mixColumnsWith(Block& state, const std::array<std::uint8_t, 4>& m) {
    for (std::size_t column = 0; column < columns; ++column) {
        std::uint8_t* const c = &state[4 * column];
        // The old column is copied first, since each new byte depends on all four old ones.
        const std::array<std::uint8_t, 4> a = {c[0], c[1], c[2], c[3]};
        for (std::size_t row = 0; row < 4; ++row) {
            c[row] = multiply(m[0], a[row]) ^ multiply(m[1], a[(row + 1) % 4]) ^
                     multiply(m[2], a[(row + 2) % 4]) ^ multiply(m[3], a[(row + 3) % 4]);
        }
    }
}

void mixColumns(Block& state) {
    mixColumnsWith(state, {0x02, 0x03, 0x01, 0x01});
}
void inverseMixColumns(Block& state) {
    mixColumnsWith(state, {0x0E, 0x0B, 0x0D, 0x09});
}

void xorInto(Block& target, const std::uint8_t* other) {
    for (std::size_t i = 0; i < target.size(); ++i) {
        target[i] ^= other[i];
    }
}

// Empty spans pass, so the CBC methods return true for them and write nothing.
bool sameWholeBlocks(std::size_t in, std::size_t out) {
    return in == out && in % Rijndael256::blockBytes == 0;
}

} // namespace

Rijndael256::Rijndael256(const Key& key) {
    // Key expansion with Nk = 8: every eighth word is rotated, substituted and
    // given the round constant; the word four after it is substituted too.
    std::copy(key.begin(), key.end(), roundKeys_.begin());
    std::uint8_t roundConstant = 0x01;
    // There are 120 words in all: the first 8 are the key itself, and each later one is the word
    // eight back XORed with `temp`, which comes from the word just before.
    for (std::size_t word = keyWords; word < roundKeys_.size() / 4; ++word) {
        std::array<std::uint8_t, 4> temp;
        std::copy_n(&roundKeys_[4 * (word - 1)], 4, temp.begin());
        if (word % keyWords == 0) {
            temp = {static_cast<std::uint8_t>(substitution[temp[1]] ^ roundConstant),
                    substitution[temp[2]], substitution[temp[3]], substitution[temp[0]]};
            // This step runs at words 8, 16 and so on up to 112, so the constant goes past 0x80
            // and continues as 0x1B, which a plain shift would lose.
            roundConstant = timesX(roundConstant);
        } else if (word % keyWords == 4) {
            for (std::uint8_t& byte : temp) {
                byte = substitution[byte];
            }
        }
        for (std::size_t i = 0; i < 4; ++i) {
            roundKeys_[4 * word + i] = roundKeys_[4 * (word - keyWords) + i] ^ temp[i];
        }
        // `temp` holds key material, and an ordinary fill just before it goes out of scope could
        // be optimised away.
        OPENSSL_cleanse(temp.data(), temp.size());
    }
}

Rijndael256::~Rijndael256() {
    OPENSSL_cleanse(roundKeys_.data(), roundKeys_.size());
}

void Rijndael256::addRoundKey(Block& state, int round) const {
    xorInto(state, &roundKeys_[blockBytes * static_cast<std::size_t>(round)]);
}

Rijndael256::Block Rijndael256::encryptBlock(const Block& plain) const {
    Block state = plain;
    addRoundKey(state, 0);
    for (int round = 1; round < rounds; ++round) {
        subBytes(state, substitution);
        shiftRows(state);
        mixColumns(state);
        addRoundKey(state, round);
    }
    // The last round has no mixColumns, which is why decryptBlock begins without its inverse.
    subBytes(state, substitution);
    shiftRows(state);
    addRoundKey(state, rounds);
    return state;
}

Rijndael256::Block Rijndael256::decryptBlock(const Block& cipher) const {
    Block state = cipher;
    addRoundKey(state, rounds);
    for (int round = rounds - 1; round > 0; --round) {
        inverseShiftRows(state);
        subBytes(state, inverseSubstitution);
        // The round key must come off before the columns are unmixed, mirroring encryption;
        // swapping the two would need transformed round keys.
        addRoundKey(state, round);
        inverseMixColumns(state);
    }
    inverseShiftRows(state);
    subBytes(state, inverseSubstitution);
    addRoundKey(state, 0);
    return state;
}

bool Rijndael256::decryptCbc(const Block& iv, std::span<const std::uint8_t> cipher,
                             std::span<std::uint8_t> plain) const {
    if (!sameWholeBlocks(cipher.size(), plain.size())) {
        return false;
    }
    const std::uint8_t* previous = iv.data();
    for (std::size_t offset = 0; offset < cipher.size(); offset += blockBytes) {
        Block block;
        std::copy_n(&cipher[offset], blockBytes, block.begin());
        block = decryptBlock(block);
        xorInto(block, previous);
        std::copy(block.begin(), block.end(), &plain[offset]);
        OPENSSL_cleanse(block.data(), block.size());
        // The next block needs this ciphertext unchanged, and `previous` points at it rather than
        // copying it, so `plain` must not share its memory.
        previous = &cipher[offset];
    }
    return true;
}

bool Rijndael256::encryptCbc(const Block& iv, std::span<const std::uint8_t> plain,
                             std::span<std::uint8_t> cipher) const {
    if (!sameWholeBlocks(plain.size(), cipher.size())) {
        return false;
    }
    // `chain` is both the working buffer and the previous ciphertext block, which the next
    // plaintext block is mixed into.
    Block chain = iv;
    for (std::size_t offset = 0; offset < plain.size(); offset += blockBytes) {
        xorInto(chain, &plain[offset]);
        chain = encryptBlock(chain);
        std::copy(chain.begin(), chain.end(), &cipher[offset]);
    }
    return true;
}

} // namespace policy_cipher
