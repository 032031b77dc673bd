/*
 * Encrypts and decrypts byte strings and converts them to and from Base64. Encryption packs the
 * bytes into words, appends the byte count as a last word, mixes the whole array in place and
 * unpacks it again; decryption runs the same steps backwards and uses the count to drop the
 * padding and to notice a wrong key. The text and Base64 overloads only convert and end in the
 * byte-view forms. The functions keep no state between calls.
 */
#include "framework/data/TQEncrypt.h"

#include <cstring>

namespace Tolq {

namespace {
std::string AsText(const TQEncrypt::Bytes& b) {
    return std::string(b.begin(), b.end());
}
}  // namespace

// The mixing term for word p, built from its neighbours y (next) and z (previous). Encrypt and
// Decrypt must pass identical arguments for a word, or the subtraction will not undo the addition.
// The key word turns with position and round: p = 5 and e = 2 give (5 & 3) ^ 2 = 3, so k[3].
std::uint32_t TQEncrypt::MX(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::uint32_t p,
                            std::uint32_t e, const std::uint32_t* k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

std::vector<std::uint32_t>& TQEncrypt::Encrypt(std::vector<std::uint32_t>& v,
                                               const std::uint32_t* k) {
    // Mixing needs a neighbour, so fewer than two words stay as they are. Data from the public
    // Encrypt has at least two: one of data and the length.
    if (v.size() < 2) return v;
    const auto n = static_cast<std::uint32_t>(v.size() - 1);
    std::uint32_t z = v[n], y = 0, sum = 0;
    // Short arrays get more rounds: 2 words give 6 + 26 = 32, 10 words give 11, and more than 52
    // words give 6.
    for (std::uint32_t q = 6 + 52 / (n + 1); q > 0; --q) {
        sum += delta;
        const std::uint32_t e = (sum >> 2) & 3;
        std::uint32_t p = 0;
        for (; p < n; ++p) {
            y = v[p + 1];
            // z keeps the new value of this word, so a change carries forward through the rest of
            // the round.
            z = v[p] += MX(sum, y, z, p, e, k);
        }
        // The last word's next neighbour wraps round to v[0], which this round has already
        // changed. p equals n here and still selects the key word.
        y = v[0];
        z = v[n] += MX(sum, y, z, p, e, k);
    }
    return v;
}

std::vector<std::uint32_t>& TQEncrypt::Decrypt(std::vector<std::uint32_t>& v,
                                               const std::uint32_t* k) {
    // Input of 1 to 4 bytes makes a single word, which passes unchanged to ToByteArray and is
    // refused there unless it is zero.
    if (v.size() < 2) return v;
    const auto n = static_cast<std::uint32_t>(v.size() - 1);
    const std::uint32_t q = 6 + 52 / (n + 1);
    // Starts from the sum Encrypt ended with, modulo 2^32: 32 rounds give 0xC6EF3720. Taking delta
    // off once a round brings it to exactly 0 after q rounds, which ends the loop.
    std::uint32_t z = 0, y = v[0], sum = q * delta;
    while (sum != 0) {
        const std::uint32_t e = (sum >> 2) & 3;
        std::uint32_t p = n;
        // Words are undone from last to first, the reverse of Encrypt, so v[p - 1] still holds the
        // mixed value that was used and y the already restored next word.
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= MX(sum, y, z, p, e, k);
        }
        z = v[n];
        y = v[0] -= MX(sum, y, z, p, e, k);
        sum -= delta;
    }
    return v;
}

void TQEncrypt::FixKey(ByteView key, std::uint32_t out[4]) {
    std::uint8_t fitted[16] = {};
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!key.empty()) std::memcpy(fitted, key.data(), key.size() < 16 ? key.size() : 16);
    for (int i = 0; i < 4; ++i)
        out[i] = std::uint32_t(fitted[4 * i]) | std::uint32_t(fitted[4 * i + 1]) << 8 |
                 std::uint32_t(fitted[4 * i + 2]) << 16 | std::uint32_t(fitted[4 * i + 3]) << 24;
}

std::vector<std::uint32_t> TQEncrypt::ToUInt32Array(ByteView data, bool includeLength) {
    // Rounds up to whole words: 5 bytes take 2 words, and the length word makes 3, so the
    // encrypted form is 12 bytes.
    const std::size_t words = (data.size() + 3) / 4;
    std::vector<std::uint32_t> v(words + (includeLength ? 1 : 0), 0);
    // The first byte goes into the lowest bits, whatever the machine's byte order: 01 02 03 04
    // becomes 0x04030201. Unused bytes of the last data word stay zero.
    for (std::size_t i = 0; i < data.size(); ++i)
        v[i / 4] |= std::uint32_t(data[i]) << (8 * (i % 4));
    if (includeLength) v[words] = static_cast<std::uint32_t>(data.size());
    return v;
}

std::optional<TQEncrypt::Bytes> TQEncrypt::ToByteArray(const std::vector<std::uint32_t>& data,
                                                       bool includeLength) {
    std::size_t n = data.size() * 4;
    if (includeLength) {
        if (data.empty()) return std::nullopt;
        // Signed 64-bit arithmetic keeps max - 3 from wrapping when there is only the length word.
        // With 3 words max is 8, so lengths 5 to 8 are accepted, the ones that need exactly two
        // data words.
        const auto m = static_cast<std::int64_t>(static_cast<std::int32_t>(data.back()));
        const auto max = static_cast<std::int64_t>(n) - 4;
        // The range 4(count-1)-3 ... 4(count-1); a negative count is never a length.
        if (m < max - 3 || m > max || m < 0) return std::nullopt;
        n = static_cast<std::size_t>(m);
    }
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(data[i / 4] >> (8 * (i % 4)));
    return out;
}

TQEncrypt::Bytes TQEncrypt::Encrypt(ByteView data, ByteView key) {
    if (data.empty()) return {};
    std::uint32_t k[4];
    FixKey(key, k);
    auto v = ToUInt32Array(data, true);
    // Without the length check ToByteArray has no failing path, so the result can be dereferenced.
    return *ToByteArray(Encrypt(v, k), false);
}
TQEncrypt::Bytes TQEncrypt::Encrypt(std::string_view data, ByteView key) {
    return Encrypt(BytesOf(data), key);
}
TQEncrypt::Bytes TQEncrypt::Encrypt(ByteView data, std::string_view key) {
    return Encrypt(data, BytesOf(key));
}
TQEncrypt::Bytes TQEncrypt::Encrypt(std::string_view data, std::string_view key) {
    return Encrypt(BytesOf(data), BytesOf(key));
}

std::string TQEncrypt::EncryptToBase64String(ByteView data, ByteView key) {
    return ToBase64(Encrypt(data, key));
}
std::string TQEncrypt::EncryptToBase64String(std::string_view data, ByteView key) {
    return ToBase64(Encrypt(data, key));
}
std::string TQEncrypt::EncryptToBase64String(ByteView data, std::string_view key) {
    return ToBase64(Encrypt(data, key));
}
std::string TQEncrypt::EncryptToBase64String(std::string_view data, std::string_view key) {
    return ToBase64(Encrypt(data, key));
}

std::optional<TQEncrypt::Bytes> TQEncrypt::Decrypt(ByteView data, ByteView key) {
    // Mirrors Encrypt, which gives no length word for empty data.
    if (data.empty()) return Bytes{};
    std::uint32_t k[4];
    FixKey(key, k);
    auto v = ToUInt32Array(data, false);
    return ToByteArray(Decrypt(v, k), true);
}
std::optional<TQEncrypt::Bytes> TQEncrypt::Decrypt(ByteView data, std::string_view key) {
    return Decrypt(data, BytesOf(key));
}
std::optional<TQEncrypt::Bytes> TQEncrypt::DecryptBase64String(std::string_view data,
                                                               ByteView key) {
    auto bytes = FromBase64(data);
    if (!bytes) return std::nullopt;
    return Decrypt(*bytes, key);
}
std::optional<TQEncrypt::Bytes> TQEncrypt::DecryptBase64String(std::string_view data,
                                                               std::string_view key) {
    return DecryptBase64String(data, BytesOf(key));
}

std::optional<std::string> TQEncrypt::DecryptToString(ByteView data, ByteView key) {
    auto plain = Decrypt(data, key);
    if (!plain) return std::nullopt;
    // The bytes are not checked as UTF-8 here; a caller that needs that uses IsValidUtf8.
    return AsText(*plain);
}
std::optional<std::string> TQEncrypt::DecryptToString(ByteView data, std::string_view key) {
    return DecryptToString(data, BytesOf(key));
}
std::optional<std::string> TQEncrypt::DecryptBase64StringToString(std::string_view data,
                                                                  ByteView key) {
    auto plain = DecryptBase64String(data, key);
    if (!plain) return std::nullopt;
    return AsText(*plain);
}
std::optional<std::string> TQEncrypt::DecryptBase64StringToString(std::string_view data,
                                                                  std::string_view key) {
    return DecryptBase64StringToString(data, BytesOf(key));
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of a Base64 character, or -1. '=' also gives -1, which is how FromBase64 refuses
// padding in the wrong place.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string TQEncrypt::ToBase64(ByteView data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const std::uint32_t w =
            std::uint32_t(data[i]) << 16 | std::uint32_t(data[i + 1]) << 8 | data[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(w >> s) & 63];
    }
    const std::size_t rest = data.size() - i;
    // One or two bytes left over still fill a group of four: "M" becomes "TQ==" and "Ma" becomes
    // "TWE=".
    if (rest > 0) {
        std::uint32_t w = std::uint32_t(data[i]) << 16;
        if (rest == 2) w |= std::uint32_t(data[i + 1]) << 8;
        out += kAlphabet[(w >> 18) & 63];
        out += kAlphabet[(w >> 12) & 63];
        out += rest == 2 ? kAlphabet[(w >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<TQEncrypt::Bytes> TQEncrypt::FromBase64(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') clean += c;
    // Counted after white space is gone, so the padding is required. Empty text passes and gives
    // empty bytes.
    if (clean.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(clean.size() / 4 * 3);
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        const bool last = i + 4 == clean.size();
        int pad = 0;
        std::uint32_t w = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = clean[i + j];
            int s = 0;
            // Padding counts only in the last two places of the last group; s stays 0, so w still
            // fills its 24 bits.
            if (c == '=' && last && j >= 2) {
                ++pad;
            } else {
                if (pad > 0) return std::nullopt;  // data after padding
                s = Sextet(c);
                if (s < 0) return std::nullopt;
            }
            w = w << 6 | static_cast<std::uint32_t>(s);
        }
        // Each padding character drops one byte: "TQ==" makes w 0x4D0000 and yields only 0x4D.
        out.push_back(static_cast<std::uint8_t>(w >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(w >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(w));
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        std::uint32_t cp = 0, min = 0;
        // The lead byte sets the sequence length, its own payload bits and the smallest value that
        // needs this length. A stray continuation byte or a lead of 0xF8 and above matches no
        // branch.
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its bytes are read.
        if (i + len > n) return false;
        for (std::size_t j = 1; j < len; ++j) {
            if ((s[i + j] & 0xC0) != 0x80) return false;
            // Each continuation byte adds 6 bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
            cp = cp << 6 | (s[i + j] & 0x3F);
        }
        // cp < min catches overlong forms: C0 80 decodes to 0, below 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace Tolq
