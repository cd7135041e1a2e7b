/*
 * Turns delivered Base64 text into checked plain text in one pass without shared state. decipher()
 * decodes the text, then decipherBytes() cuts the bytes into salt, vector and cipher text, derives
 * the key, decrypts, strips the padding and checks the UTF-8. The order matters, since each step
 * relies on the sizes or values the one before has checked, and the first that fails ends the work
 * with its own fault. Key and plain text are wiped on the way out, except a plain text that is
 * handed to the caller.
 */
#include "game/ads/PolicyCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <exception>
#include <new>

namespace policy_cipher {

namespace {

constexpr std::string_view surroundingSpace = " \t\r\n\f\v";
// What may stand between the characters: the breaks and indents of wrapped
// lines.
constexpr std::string_view lineSpace = " \t\r\n";
// Cannot be mistaken for a decoded character, whose values run from 0 to 63.
constexpr std::uint8_t notInAlphabet = 0xFF;

// Inverts the alphabet into a table indexed by byte: 'A' gives 0, 'a' 26, '0' 52 and '/' 63. '='
// stays notInAlphabet, so padding outside the places decodeGroup() counts is refused like any
// foreign character.
constexpr std::array<std::uint8_t, 256> makeBase64Values() {
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<std::uint8_t, 256> values{};
    values.fill(notInAlphabet);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        // The cast matters where char is signed: a byte above 0x7F would otherwise become a
        // negative index.
        values[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return values;
}

constexpr std::array<std::uint8_t, 256> base64Values = makeBase64Values();

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(surroundingSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    // Cannot be npos, as a character to keep was found above. For two spaces, "ab" and a line
    // break, first is 2 and last is 3, which gives a length of 2.
    const auto last = text.find_last_not_of(surroundingSpace);
    return text.substr(first, last - first + 1);
}

// The text without the whitespace of wrapped lines.
std::string withoutLineSpace(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (lineSpace.find(c) == std::string_view::npos) {
            compact += c;
        }
    }
    return compact;
}

// Decodes one group of four characters; `last` allows padding in it.
bool decodeGroup(std::string_view group, bool last, std::vector<std::uint8_t>& out) {
    const std::size_t padding =
        last ? static_cast<std::size_t>(std::count(group.end() - 2, group.end(), '=')) : 0;
    // One '=' in the third place means that data follows the padding.
    if (padding == 1 && group[2] == '=') {
        return false; // "ab=c"
    }
    // Gathers 6 bits per character into 24. "TWE=" has the values 19, 22 and 4, which make
    // 0x13584; the shift for one missing character gives 0x4D6100, and the bytes 4D 61 are
    // written.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4 - padding; ++i) {
        const std::uint8_t value = base64Values[static_cast<unsigned char>(group[i])];
        if (value == notInAlphabet) {
            return false;
        }
        bits = (bits << 6) | value;
    }
    bits <<= 6 * padding;
    // Padding leaves 4 or 2 bits of the last character over; a canonical
    // encoder writes them as zero.
    const std::uint32_t leftOver = padding == 2 ? 0xFFFF : padding == 1 ? 0xFF : 0;
    // "TWF=" would give 0x4D6140, whose low byte is not zero, so only one spelling of the same
    // bytes is accepted.
    if ((bits & leftOver) != 0) {
        return false;
    }
    out.push_back(static_cast<std::uint8_t>(bits >> 16));
    if (padding < 2) {
        out.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
    if (padding < 1) {
        out.push_back(static_cast<std::uint8_t>(bits));
    }
    return true;
}

// Wipes a buffer when it goes out of scope, unless kept.
class WipeOnExit {
public:
    // Borrows the buffer: it must stay at this address, with at least this size, until the wipe or
    // keep().
    WipeOnExit(void* data, std::size_t size) : data_(data), size_(size) {}
    ~WipeOnExit() {
        if (data_ != nullptr) {
            // A plain memset on a buffer about to die may be dropped by the optimiser; this call
            // is not.
            OPENSSL_cleanse(data_, size_);
        }
    }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;
    void keep() { data_ = nullptr; }

private:
    void* data_;
    std::size_t size_;
};

Deciphered failure(std::string_view fault) {
    return {false, {}, std::string(fault)};
}

std::span<std::uint8_t> bytesOf(std::string& text) {
    return {reinterpret_cast<std::uint8_t*>(text.data()), text.size()};
}

Deciphered decipherBytes(std::span<const std::uint8_t> bytes, std::string_view passPhrase) {
    // The least is 32 + 32 + 32 = 96 bytes. The check comes first because the spans taken below
    // must not reach past the end.
    if (bytes.size() < saltBytes + ivBytes + Rijndael256::blockBytes) {
        return failure(faults::tooShort);
    }
    const auto salt = bytes.first(saltBytes);
    const auto cipherText = bytes.subspan(saltBytes + ivBytes);
    if (cipherText.size() % Rijndael256::blockBytes != 0) {
        return failure(faults::notWholeBlocks);
    }
    Rijndael256::Block iv;
    std::copy_n(bytes.subspan(saltBytes).begin(), ivBytes, iv.begin());

    Rijndael256::Key key;
    // Declared right after the key, so every return below wipes it.
    const WipeOnExit keyWipe(key.data(), key.size());
    if (!deriveKey(passPhrase, salt, key)) {
        return failure(faults::keyDerivation);
    }
    std::string plain(cipherText.size(), '\0');
    WipeOnExit plainWipe(plain.data(), plain.size());
    // The result needs no check: both spans have the same size, already known to be a multiple of
    // the block.
    Rijndael256(key).decryptCbc(iv, cipherText, bytesOf(plain));

    const std::optional<std::size_t> length = unpaddedLength(bytesOf(plain));
    if (!length) {
        return failure(faults::badPadding);
    }
    if (!isUtf8(std::string_view(plain).substr(0, *length))) {
        return failure(faults::notUtf8);
    }
    // The returned string may take over this very buffer, so without keep() the wipe at scope end
    // would zero the caller's text. Failed paths return before this and are wiped.
    plainWipe.keep();
    plain.resize(*length);
    return {true, std::move(plain), {}};
}

} // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view delivered) {
    const std::string characters = withoutLineSpace(trimmed(delivered));
    const std::string_view text = characters;
    // Empty text passes and decodes to no bytes, so decipher() reports it as too short rather than
    // as not Base64.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t offset = 0; offset < text.size(); offset += 4) {
        const bool last = offset + 4 == text.size();
        if (!decodeGroup(text.substr(offset, 4), last, bytes)) {
            return std::nullopt;
        }
    }
    return bytes;
}

bool deriveKey(std::string_view passPhrase, std::span<const std::uint8_t> salt,
               Rijndael256::Key& key) {
    // The library takes lengths as int; a larger size would be cut by the casts below.
    if (passPhrase.size() > INT_MAX || salt.size() > INT_MAX) {
        return false;
    }
    return PKCS5_PBKDF2_HMAC(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                             static_cast<int>(salt.size()), keyIterations, EVP_sha1(),
                             static_cast<int>(key.size()), key.data()) == 1;
}

std::optional<std::size_t> unpaddedLength(std::span<const std::uint8_t> plain) {
    if (plain.empty()) {
        return std::nullopt;
    }
    const std::size_t pad = plain.back();
    // Tested before last(pad), which needs pad within the size. 64 bytes ending in five 5s give
    // 59; a whole block of 32s is padding too, so the length may be 0.
    if (pad < 1 || pad > Rijndael256::blockBytes || pad > plain.size()) {
        return std::nullopt;
    }
    const auto padBytes = plain.last(pad);
    if (!std::all_of(padBytes.begin(), padBytes.end(),
                     [pad](std::uint8_t byte) { return byte == pad; })) {
        return std::nullopt;
    }
    return plain.size() - pad;
}

// Walks one sequence at a time. E2 82 AC has a three-byte lead and a second byte within 80 to BF,
// so i moves on by 3; ED A0 80, a surrogate, fails because ED allows at most 9F.
bool isUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The sequence length and the range of the second byte, which is
        // where overlong forms, surrogates and values past U+10FFFF show.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false; // a continuation byte, C0, C1 or F5 to FF
        }
        // Keeps the reads below inside the text; i is less than the size here, so the subtraction
        // cannot wrap.
        if (bytes.size() - i < length) {
            return false;
        }
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < 0x80 || next > 0xBF) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

Deciphered decipher(std::string_view base64Text, std::string_view passPhrase) {
    // Decoding and decrypting both allocate in proportion to the input, so running out of memory
    // is turned into a fault here.
    try {
        const std::optional<std::vector<std::uint8_t>> bytes = decodeBase64(base64Text);
        if (!bytes) {
            return failure(faults::notBase64);
        }
        return decipherBytes(*bytes, passPhrase);
    } catch (const std::bad_alloc&) {
        return failure(faults::outOfMemory);
    }
}

} // namespace policy_cipher
