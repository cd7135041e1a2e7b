#pragma once
// Deciphers the privacy-policy text delivered with the game: Base64 of
// salt (32 bytes) + initialisation vector (32 bytes) + cipher text; the key
// is PBKDF2-HMAC-SHA1(pass phrase, salt, 1000 iterations, 32 bytes); the
// cipher is Rijndael with a 256-bit block and a 256-bit key in CBC mode with
// PKCS7 padding; the plain text must be UTF-8.
#include "game/ads/Rijndael256.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace policy_cipher {

struct Deciphered {
    bool ok = false;
    std::string text;  // the plain text when ok
    std::string fault; // what is wrong when not ok ("not Base64", "too short",
                       // "bad padding", "not UTF-8", ...); never holds key material
};

// Never throws for any input.
Deciphered decipher(std::string_view base64Text, std::string_view passPhrase);

// The faults decipher() reports.
namespace faults {
inline constexpr std::string_view notBase64 = "not Base64";
// Fewer bytes than salt, initialisation vector and one block.
inline constexpr std::string_view tooShort = "too short";
inline constexpr std::string_view notWholeBlocks = "cipher text not whole blocks";
inline constexpr std::string_view keyDerivation = "key derivation failed";
inline constexpr std::string_view badPadding = "bad padding";
inline constexpr std::string_view notUtf8 = "not UTF-8";
inline constexpr std::string_view outOfMemory = "out of memory";
} // namespace faults

inline constexpr std::size_t saltBytes = 32;
inline constexpr std::size_t ivBytes = Rijndael256::blockBytes;
inline constexpr int keyIterations = 1000;

// The building blocks of decipher().

// Standard-alphabet Base64 with '=' padding, read strictly: the characters
// must number a multiple of four, padding only at the end, and the bits the
// padding leaves over must be zero. Whitespace before and after the text is
// ignored (a delivered file may end with a line break), and so are spaces,
// tabs, CRs and LFs between the characters (encoders wrap their lines, often
// at 76 columns); anything else is refused.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view delivered);

// PBKDF2-HMAC-SHA1 over keyIterations. False when the library refuses.
bool deriveKey(std::string_view passPhrase, std::span<const std::uint8_t> salt,
               Rijndael256::Key& key);

// The length of `plain` without its PKCS7 padding: the last byte n is 1 to
// 32 and the last n bytes all equal n. Nothing when the padding is not so.
std::optional<std::size_t> unpaddedLength(std::span<const std::uint8_t> plain);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF, no truncated or stray continuation bytes.
bool isUtf8(std::string_view bytes);

} // namespace policy_cipher
