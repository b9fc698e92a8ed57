// The digests the site is made with.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Digests.h"
#include "SecurityPolicy.h"

namespace quindor::web::site {
namespace {

std::string Hex(std::span<const unsigned char> bytes) {
    std::string hex;
    for (const unsigned char byte : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return hex;
}

std::vector<unsigned char> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Digests, Sha256GivesTheStandardsDigestsAcrossTheBlockBounds) {
    // FIPS 180-2's examples, and lengths about a block's end (55 bytes leave
    // room for the length in the last block, 56 do not, 64 fill it) as
    // Python's hashlib gives them.
    const struct {
        std::string text;
        std::string_view digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(Sha256(c.text)), c.digest) << c.text.size() << " bytes";
    }
}

TEST(Digests, Base64IsTheStandardsWithPadding) {
    // RFC 4648's examples, and bytes above 127.
    const std::map<std::string_view, std::string_view> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\xfd", "//79"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64(Bytes(bytes)), text) << bytes;
    }
    EXPECT_EQ(HashSource("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
}

TEST(Digests, AShortDigestChangesWithItsBytesAndIsEightHexDigits) {
    const std::string one = Digest("banner A");
    EXPECT_EQ(one.size(), 8U);
    EXPECT_EQ(one.find_first_not_of("0123456789abcdef"), std::string::npos) << one;
    EXPECT_EQ(Digest("banner A"), one);
    EXPECT_NE(Digest("banner B"), one);
    // The SHA-256 of "abc" begins ba7816bf.
    EXPECT_EQ(Digest("abc"), "ba7816bf");
}

}  // namespace
}  // namespace quindor::web::site
