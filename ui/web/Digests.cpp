/*
 * Computes SHA-256 over bytes held whole in memory, and writes bytes as base64 or the start of a
 * digest as short hex. Sha256 pads a copy of its input to whole 64-byte blocks and passes them in
 * order to AddBlock, which folds each into eight running words, so a block's result depends on
 * those before it. Digest builds on Sha256, while Base64 takes whatever bytes it is given. Nothing
 * is kept between calls.
 */
#include "Digests.h"

#include <algorithm>
#include <cstdint>

namespace quindor::web::site {

namespace {

// FIPS 180-4's constants: the first 32 bits of the fractional parts of the
// cube roots of the first 64 primes, and of the square roots of the first 8.
constexpr std::array<std::uint32_t, 64> kRounds = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
constexpr std::array<std::uint32_t, 8> kStart = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
constexpr std::size_t kBlockSize = 64;

// `bits` must lie between 1 and 31: at 0 the left shift would be by 32, which is undefined for a
// 32-bit value.
constexpr std::uint32_t RotateRight(std::uint32_t value, int bits) {
    return (value >> bits) | (value << (32 - bits));
}

// Adds the 64-byte block at `at` of the message to the digest's state.
void AddBlock(std::array<std::uint32_t, 8>& state, std::string_view message, std::size_t at) {
    std::array<std::uint32_t, 64> words{};
    for (std::size_t i = 0; i < 16; ++i) {
        for (std::size_t k = 0; k < 4; ++k) {
            // The first byte lands highest, so "abc" and the padding byte 0x80 make 0x61626380.
            // Without the cast, a signed char of 0x80 or more would be sign-extended and its set
            // bits would overwrite the bytes already gathered.
            words.at(i) =
                (words.at(i) << 8) | static_cast<unsigned char>(message.at(at + 4 * i + k));
        }
    }
    // Each further word draws on words 2, 7, 15 and 16 places back, so they are filled in
    // ascending order. The sums rely on unsigned arithmetic wrapping at 32 bits.
    for (std::size_t i = 16; i < 64; ++i) {
        const std::uint32_t early = words.at(i - 15);
        const std::uint32_t late = words.at(i - 2);
        const std::uint32_t s0 = RotateRight(early, 7) ^ RotateRight(early, 18) ^ (early >> 3);
        const std::uint32_t s1 = RotateRight(late, 17) ^ RotateRight(late, 19) ^ (late >> 10);
        words.at(i) = words.at(i - 16) + s0 + words.at(i - 7) + s1;
    }
    // Copies, not references: `state` must keep the values from before this block, as the rounds'
    // result is added to them at the end.
    auto [a, b, c, d, e, f, g, h] = state;
    for (std::size_t i = 0; i < 64; ++i) {
        const std::uint32_t s1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choice + kRounds.at(i) + words.at(i);
        const std::uint32_t s0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        // From the last to the first, so that each takes its neighbour's value before that is
        // overwritten; t1, s0 and majority were worked out from the old values above.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + s0 + majority;
    }
    const std::array<std::uint32_t, 8> added = {a, b, c, d, e, f, g, h};
    for (std::size_t i = 0; i < state.size(); ++i) {
        state.at(i) += added.at(i);
    }
}

}  // namespace

std::array<unsigned char, kSha256Size> Sha256(std::string_view bytes) {
    // The bytes, a 1 bit, zeros to 8 bytes short of a whole block, and the
    // length in bits big-endian.
    std::string message(bytes);
    // Added even when the message fills its block: 55 bytes still fit one block with the length,
    // 56 bytes need a second, and an empty message becomes one block.
    message += '\x80';
    while (message.size() % kBlockSize != kBlockSize - 8) {
        message += '\0';
    }
    // Taken from `bytes`, as `message` has grown by its padding: "abc" gives 24.
    const std::uint64_t bits = std::uint64_t{bytes.size()} * 8;
    for (int shift = 56; shift >= 0; shift -= 8) {
        message += static_cast<char>((bits >> shift) & 0xFF);
    }
    std::array<std::uint32_t, 8> state = kStart;
    for (std::size_t at = 0; at < message.size(); at += kBlockSize) {
        AddBlock(state, message, at);
    }
    std::array<unsigned char, kSha256Size> digest{};
    for (std::size_t i = 0; i < digest.size(); ++i) {
        // Each word gives four bytes, highest first: byte 5 is word 1 shifted right by 16.
        digest.at(i) = static_cast<unsigned char>(state.at(i / 4) >> (24 - 8 * (i % 4)));
    }
    return digest;
}

std::string Base64(std::span<const unsigned char> bytes) {
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        // Three bytes make 24 bits, read as four groups of six. A short last group is filled with
        // zero bits, and `count` bytes give count + 1 characters before the "=": the single byte
        // 0x4D becomes 0x4D0000, indices 19 and 16, so "TQ==".
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group = (group << 8) | (k < count ? bytes[at + k] : 0U);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            text += k <= count ? kAlphabet.at((group >> (18 - 6 * k)) & 0x3F) : '=';
        }
    }
    return text;
}

std::string Digest(std::string_view bytes) {
    constexpr std::string_view kHex = "0123456789abcdef";
    const std::array<unsigned char, kSha256Size> digest = Sha256(bytes);
    std::string text;
    // kShortDigestSize counts hex digits, two to a byte, so four bytes of the digest are used.
    for (std::size_t i = 0; i < kShortDigestSize / 2; ++i) {
        text.append(1, kHex.at(digest.at(i) >> 4)).append(1, kHex.at(digest.at(i) & 0xFU));
    }
    return text;
}

}  // namespace quindor::web::site
