#pragma once
// The framework's cipher: XXTEA (corrected block TEA) over 32-bit little-endian words, with a
// trailing length word that records the plaintext's byte count, and text and Base64 forms.
// Text is UTF-8; keys are fitted to 16 bytes (cut or padded with zero bytes).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tolq {

class TQEncrypt {
public:
    using Bytes = std::vector<std::uint8_t>;
    using ByteView = std::span<const std::uint8_t>;

    static constexpr std::uint32_t delta = 0x9E3779B9u;

    // 4 * ceil(len / 4) + 4 bytes; empty data gives empty output.
    static Bytes Encrypt(ByteView data, ByteView key);
    static Bytes Encrypt(std::string_view data, ByteView key);
    static Bytes Encrypt(ByteView data, std::string_view key);
    static Bytes Encrypt(std::string_view data, std::string_view key);

    // Standard Base64 with padding of the encrypted bytes.
    static std::string EncryptToBase64String(ByteView data, ByteView key);
    static std::string EncryptToBase64String(std::string_view data, ByteView key);
    static std::string EncryptToBase64String(ByteView data, std::string_view key);
    static std::string EncryptToBase64String(std::string_view data, std::string_view key);

    // The plaintext, or nullopt when the length word is out of range (wrong key, damaged or
    // foreign data) or, for the Base64 forms, the text is not Base64. Empty input gives empty
    // output. A wrong key passes the length check by chance (4 values in 2^32).
    static std::optional<Bytes> Decrypt(ByteView data, ByteView key);
    static std::optional<Bytes> Decrypt(ByteView data, std::string_view key);
    static std::optional<Bytes> DecryptBase64String(std::string_view data, ByteView key);
    static std::optional<Bytes> DecryptBase64String(std::string_view data, std::string_view key);

    // The plaintext as text (its bytes unchanged), or nullopt as above.
    static std::optional<std::string> DecryptToString(ByteView data, ByteView key);
    static std::optional<std::string> DecryptToString(ByteView data, std::string_view key);
    static std::optional<std::string> DecryptBase64StringToString(std::string_view data,
                                                                  ByteView key);
    static std::optional<std::string> DecryptBase64StringToString(std::string_view data,
                                                                  std::string_view key);

    // Standard alphabet with '=' padding. Decoding skips ASCII white space and refuses anything
    // else that is not Base64.
    static std::string ToBase64(ByteView data);
    static std::optional<Bytes> FromBase64(std::string_view text);

    static ByteView BytesOf(std::string_view text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }

private:
    static std::vector<std::uint32_t>& Encrypt(std::vector<std::uint32_t>& v,
                                               const std::uint32_t* k);
    static std::vector<std::uint32_t>& Decrypt(std::vector<std::uint32_t>& v,
                                               const std::uint32_t* k);
    static std::uint32_t MX(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::uint32_t p,
                            std::uint32_t e, const std::uint32_t* k);
    static void FixKey(ByteView key, std::uint32_t out[4]);
    static std::vector<std::uint32_t> ToUInt32Array(ByteView data, bool includeLength);
    static std::optional<Bytes> ToByteArray(const std::vector<std::uint32_t>& data,
                                            bool includeLength);
};

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace Tolq
