#include "platform/Base64.h"

#include <gtest/gtest.h>

#include "NamedCase.h"

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

struct RoundTripCase {
    const char* rule;
    std::string_view plain;
    const char* encoded;
};

class Base64RoundTripTest : public testing::TestWithParam<RoundTripCase> {};

// The test vectors of RFC 4648, section 10, and bytes outside ASCII.
const RoundTripCase roundTrips[] = {
    {"Empty", "", ""},
    {"OneByteTwoPads", "f", "Zg=="},
    {"TwoBytesOnePad", "fo", "Zm8="},
    {"ThreeBytesNoPad", "foo", "Zm9v"},
    {"FourBytes", "foob", "Zm9vYg=="},
    {"FiveBytes", "fooba", "Zm9vYmE="},
    {"SixBytes", "foobar", "Zm9vYmFy"},
    {"HighBytesUsePlusAndSlash", std::string_view("\xfb\xff\xbf", 3), "+/+/"},
    {"NulBytesKept", std::string_view("\0\0", 2), "AAA="},
};

}  // namespace

TEST_P(Base64RoundTripTest, EncodesAndDecodesBack) {
    const auto bytes = bytesOf(GetParam().plain);
    EXPECT_EQ(Base64::encode(bytes), GetParam().encoded);
    const auto decoded = Base64::decode(GetParam().encoded);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, bytes);
}

INSTANTIATE_TEST_SUITE_P(Base64, Base64RoundTripTest, testing::ValuesIn(roundTrips), NamedCase());

namespace {

struct RefusedCase {
    const char* rule;
    const char* text;
};

class Base64RefusedTest : public testing::TestWithParam<RefusedCase> {};

const RefusedCase refused[] = {
    {"LengthNotAMultipleOfFour", "Zm9"},
    {"PaddingMissing", "Zg"},
    {"CharacterOutsideTheAlphabet", "Zm9-"},
    {"UrlSafeAlphabet", "-_-_"},
    {"PaddingInTheMiddle", "Zg==Zm9v"},
    {"DataAfterPadding", "Zm=v"},
    {"ThreePads", "Z==="},
    {"Blank", "Zm 9"},
    {"LineBreak", "Zm9\nYmFy"},
};

}  // namespace

TEST_P(Base64RefusedTest, DecodesToNothing) {
    EXPECT_FALSE(Base64::decode(GetParam().text).has_value());
}

INSTANTIATE_TEST_SUITE_P(Base64, Base64RefusedTest, testing::ValuesIn(refused), NamedCase());
