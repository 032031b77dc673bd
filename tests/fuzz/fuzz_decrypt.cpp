// Decrypting arbitrary bytes under an arbitrary key, in the byte and Base64 forms; and the
// round trips that must hold for any data and key.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/data/TQEncrypt.h"

using Tolq::TQEncrypt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the key's length (0 ... 32 bytes, past 16 it is cut).
    const std::size_t keyLen = data[0] % 33 < size - 1 ? data[0] % 33 : size - 1;
    const TQEncrypt::ByteView key(data + 1, keyLen);
    const TQEncrypt::ByteView body(data + 1 + keyLen, size - 1 - keyLen);
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());

    if (auto plain = TQEncrypt::Decrypt(body, key)) {
        // Whatever decrypts has a length the framing allows.
        if (plain->size() + 8 < body.size() && !body.empty()) __builtin_trap();
    }
    (void)TQEncrypt::DecryptBase64String(text, key);
    (void)TQEncrypt::DecryptToString(body, key);
    (void)Tolq::IsValidUtf8(text);

    const TQEncrypt::Bytes sealed = TQEncrypt::Encrypt(body, key);
    const auto opened = TQEncrypt::Decrypt(sealed, key);
    if (!opened || *opened != TQEncrypt::Bytes(body.begin(), body.end())) __builtin_trap();
    const auto decoded = TQEncrypt::FromBase64(TQEncrypt::ToBase64(body));
    if (!decoded || *decoded != TQEncrypt::Bytes(body.begin(), body.end())) __builtin_trap();
    return 0;
}
