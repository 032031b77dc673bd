// The cipher against an independent reference, its framing, key fitting and bad input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/data/TQEncrypt.h"

using Tolq::TQEncrypt;
using Bytes = TQEncrypt::Bytes;

namespace {

// The reference block routine as first published (encryption for n > 1, decryption for n < -1),
// written apart from the framework's code on purpose.
void Btea(std::uint32_t* v, int n, const std::uint32_t key[4]) {
    // The running sum moves by this step once a round, so every round mixes with a different
    // value.
    constexpr std::uint32_t kDelta = 0x9e3779b9;
    std::uint32_t y, z, sum;
    unsigned p, rounds, e;
    // Captures by reference, so its result depends on what the loop has just set: p is the index
    // of the word being changed, y its right neighbour and z its left one. Setting y or z after
    // the call instead of before it would change the cipher.
    auto mx = [&] {
        return (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z)));
    };
    if (n > 1) {
        // Short messages get more rounds: 2 words take 6 + 26 = 32, 19 words take 6 + 2 = 8, and
        // beyond 52 words it stays at 6.
        rounds = 6 + 52 / n;
        sum = 0;
        z = v[n - 1];
        do {
            sum += kDelta;
            e = (sum >> 2) & 3;
            for (p = 0; p < unsigned(n - 1); p++) {
                y = v[p + 1];
                // z keeps the new value of this word, which is the left neighbour of the next one,
                // so a change travels along the whole message within a round.
                z = v[p] += mx();
            }
            // The last word wraps round to the first, which this round has already changed. p has
            // left the loop as n - 1, the index mx needs here.
            y = v[0];
            z = v[n - 1] += mx();
        } while (--rounds);
    } else if (n < -1) {
        n = -n;
        rounds = 6 + 52 / n;
        sum = rounds * kDelta;
        y = v[0];
        do {
            e = (sum >> 2) & 3;
            for (p = n - 1; p > 0; p--) {
                z = v[p - 1];
                y = v[p] -= mx();
            }
            z = v[n - 1];
            y = v[0] -= mx();
            sum -= kDelta;
        } while (--rounds);
    }
}

// The framed form built from the reference: words of the data, a length word, little-endian.
Bytes ReferenceEncrypt(const Bytes& data, const Bytes& key) {
    // Rounds up to whole words and adds one for the length: 5 bytes give 2 + 1 = 3 words. The zero
    // fill is the padding of the last data word.
    std::vector<std::uint32_t> v((data.size() + 3) / 4 + 1, 0);
    std::memcpy(v.data(), data.data(), data.size());  // this machine is little-endian
    // The length is sealed along with the data and is what tells padding zeros from real trailing
    // zeros when opening.
    v.back() = static_cast<std::uint32_t>(data.size());
    std::uint32_t k[4] = {};
    // A short key keeps zeros in its tail and a long one loses what follows byte 16. The test for
    // empty keeps memcpy from being handed the null pointer an empty vector may give.
    if (!key.empty()) std::memcpy(k, key.data(), key.size() < 16 ? key.size() : 16);
    Btea(v.data(), static_cast<int>(v.size()), k);
    Bytes out(v.size() * 4);
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

Bytes Of(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Ties the reference to a fixed answer first, so that agreeing with it in the next test is more
// than two routines sharing one mistake. Two words is the smallest block the routine changes.
TEST(Encrypt, ReferenceRoutineMatchesThePublishedVector) {
    // All-zero key and two zero words: 053704ab 575d8c80.
    std::uint32_t v[2] = {0, 0};
    const std::uint32_t k[4] = {0, 0, 0, 0};
    Btea(v, 2, k);
    EXPECT_EQ(v[0], 0x053704abu);
    EXPECT_EQ(v[1], 0x575d8c80u);
}

// Lengths 1 to 70 give 2 to 19 words with every remainder modulo 4. The key sizes cover no key, a
// padded one, an exact fit and one that is cut.
TEST(Encrypt, MatchesTheReferenceAndRoundTripsForEveryLengthAndKeySize) {
    // The fixed seed gives the same bytes on each run, so a reported length and key size can be
    // reproduced.
    std::mt19937 rng(1234);
    for (std::size_t len = 1; len <= 70; ++len) {
        for (std::size_t keyLen : {0u, 3u, 16u, 23u}) {
            Bytes data(len), key(keyLen);
            for (auto& b : data) b = static_cast<std::uint8_t>(rng());
            for (auto& b : key) b = static_cast<std::uint8_t>(rng());
            const Bytes sealed = TQEncrypt::Encrypt(data, key);
            ASSERT_EQ(sealed, ReferenceEncrypt(data, key))
                << "length " << len << ", key " << keyLen;
            ASSERT_EQ(sealed.size(), 4 * ((len + 3) / 4) + 4);
            auto opened = TQEncrypt::Decrypt(sealed, key);
            ASSERT_TRUE(opened.has_value());
            ASSERT_EQ(*opened, data);
        }
    }
}

// "abc" and "abcd" both fit one data word plus the length word, 8 bytes; the fifth byte opens
// another word and gives 12. Empty data is a case of its own: it seals to nothing, not to a lone
// length word, and opens to a present but empty value, which differs from the missing value of a
// failure.
TEST(Encrypt, CiphertextLengths) {
    const Bytes key = Of("k");
    EXPECT_EQ(TQEncrypt::Encrypt(Of("abc"), key).size(), 8u);
    EXPECT_EQ(TQEncrypt::Encrypt(Of("abcd"), key).size(), 8u);
    EXPECT_EQ(TQEncrypt::Encrypt(Of("abcde"), key).size(), 12u);
    EXPECT_TRUE(TQEncrypt::Encrypt(Bytes{}, key).empty());
    auto empty = TQEncrypt::Decrypt(Bytes{}, key);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(Encrypt, KeysAreFittedToSixteenBytes) {
    const Bytes data = Of("the same plaintext");
    Bytes padded = Of("abc");
    padded.resize(16, 0);
    EXPECT_EQ(TQEncrypt::Encrypt(data, Of("abc")), TQEncrypt::Encrypt(data, padded));
    EXPECT_EQ(TQEncrypt::Encrypt(data, Of("0123456789abcdefTAIL")),
              TQEncrypt::Encrypt(data, Of("0123456789abcdef")));
    // One differing key byte must change the result; without this check, a cipher that ignored its
    // key would pass the two comparisons above.
    EXPECT_NE(TQEncrypt::Encrypt(data, Of("abd")), TQEncrypt::Encrypt(data, Of("abc")));
}

// Takes the byte form as the measure and holds the text and Base64 overloads to it. The text has
// characters of several bytes, so lengths must count bytes, and the 26-byte key also goes through
// the cut to 16.
TEST(Encrypt, TextAndBase64FormsAgreeWithTheByteForm) {
    const std::string text = "{\"IsFirst\":true,\"名字\":\"值\"}";
    const std::string key = "com.tolqstudio.storypuzzle";
    const Bytes sealed = TQEncrypt::Encrypt(Of(text), Of(key));
    EXPECT_EQ(TQEncrypt::Encrypt(text, key), sealed);
    EXPECT_EQ(TQEncrypt::Encrypt(text, Of(key)), sealed);
    EXPECT_EQ(TQEncrypt::Encrypt(Of(text), key), sealed);
    const std::string b64 = TQEncrypt::EncryptToBase64String(text, key);
    EXPECT_EQ(b64, TQEncrypt::ToBase64(sealed));
    EXPECT_EQ(TQEncrypt::EncryptToBase64String(Of(text), Of(key)), b64);
    EXPECT_EQ(TQEncrypt::DecryptToString(sealed, key), text);
    EXPECT_EQ(TQEncrypt::DecryptToString(sealed, Of(key)), text);
    EXPECT_EQ(TQEncrypt::DecryptBase64StringToString(b64, key), text);
    EXPECT_EQ(TQEncrypt::DecryptBase64String(b64, Of(key)), Of(text));
    // Line breaks inside Base64 text are skipped.
    EXPECT_EQ(
        TQEncrypt::DecryptBase64StringToString(b64.substr(0, 8) + "\r\n" + b64.substr(8), key),
        text);
}

TEST(Encrypt, Base64MatchesTheStandardAlphabetAndRefusesForeignText) {
    EXPECT_EQ(TQEncrypt::ToBase64(Of("")), "");
    EXPECT_EQ(TQEncrypt::ToBase64(Of("f")), "Zg==");
    EXPECT_EQ(TQEncrypt::ToBase64(Of("fo")), "Zm8=");
    EXPECT_EQ(TQEncrypt::ToBase64(Of("foo")), "Zm9v");
    // These two bytes split into the six-bit groups 62, 63 and 60, which reach the last two
    // characters of the alphabet, '+' and '/'.
    EXPECT_EQ(TQEncrypt::ToBase64(Bytes{0xfb, 0xff}), "+/8=");
    EXPECT_EQ(TQEncrypt::FromBase64("Zm9vYg=="), Of("foob"));
    // In order: a length that is no multiple of four, a character outside the alphabet, a single
    // character that carries only six bits, data after the padding, and padding inside a group.
    for (const char* bad : {"Zm9", "Zm9v!A==", "Z===", "Zg==Zg==", "Zm=v"})
        EXPECT_FALSE(TQEncrypt::FromBase64(bad).has_value()) << bad;
    EXPECT_FALSE(TQEncrypt::DecryptBase64String("not base64!", "k").has_value());
}

TEST(Encrypt, WrongKeyAndDamagedInputGiveNoData) {
    const Bytes data = Of(std::string(40, 'x'));
    const Bytes sealed = TQEncrypt::Encrypt(data, Of("right key"));
    EXPECT_FALSE(TQEncrypt::Decrypt(sealed, Of("wrong key")).has_value());
    EXPECT_FALSE(TQEncrypt::DecryptToString(sealed, "wrong key").has_value());
    // A truncated file: the missing bytes read as zero and the length check fails.
    for (std::size_t cut = 1; cut < 4; ++cut) {
        // 40 bytes seal to 44. Cutting 1 to 3 of them still rounds up to 11 words, so the block
        // keeps its size and only the content of its last word differs.
        const Bytes truncated(sealed.begin(), sealed.end() - static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(TQEncrypt::Decrypt(truncated, Of("right key")).has_value()) << cut;
    }
    Bytes flipped = sealed;
    // Byte 5 lies in the second word, far from the length word, but the message is mixed as one
    // block, so a single changed bit disturbs the length as well.
    flipped[5] ^= 0x40;
    EXPECT_FALSE(TQEncrypt::Decrypt(flipped, Of("right key")).has_value());
}

TEST(Encrypt, ASingleWordIsLeftAsItIsAndOnlyZeroPasses) {
    // One word is below the cipher's minimum: it is its own length word.
    EXPECT_EQ(TQEncrypt::Decrypt(Bytes{0, 0, 0, 0}, Of("k")), Bytes{});
    // A lone byte is filled up with zeros to one word, so it reads just like the four zeros above.
    EXPECT_EQ(TQEncrypt::Decrypt(Bytes{0}, Of("k")), Bytes{});
    // The word claims one byte of data, but no data word stands before it.
    EXPECT_FALSE(TQEncrypt::Decrypt(Bytes{1, 0, 0, 0}, Of("k")).has_value());
    // A negative length word is no length, even where the range check alone would admit it.
    EXPECT_FALSE(TQEncrypt::Decrypt(Bytes{0xff, 0xff, 0xff, 0xff}, Of("k")).has_value());
}

TEST(Utf8, AcceptsWellFormedTextOnly) {
    EXPECT_TRUE(Tolq::IsValidUtf8("plain 中文 😀"));
    // In order: an overlong form of '/', a surrogate (U+D800), a value past U+10FFFF, a three-byte
    // character cut after two, a continuation byte with no lead, and a byte UTF-8 does not use.
    for (const char* bad :
         {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8", "\x80", "\xFF"})
        EXPECT_FALSE(Tolq::IsValidUtf8(bad)) << ::testing::PrintToString(std::string(bad));
}

}  // namespace
