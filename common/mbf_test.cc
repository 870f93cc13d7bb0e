#include "common/mbf.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <limits>

namespace common {
namespace {

using Bytes = std::array<uint8_t, 4>;

struct Case {
  double value;
  Bytes bytes;
};

// Bytes worked out by hand from the layout: three fraction bytes, least
// significant first, the sign in bit 7 of byte 2, exponent biased by 129.
const Case kCases[] = {
    {1.0, {0x00, 0x00, 0x00, 0x81}},
    {100.0, {0x00, 0x00, 0x48, 0x87}},  // 1.5625 * 2^6
    {-2.0, {0x00, 0x00, 0x80, 0x82}},
    {0.0, {0x00, 0x00, 0x00, 0x00}},
    {0.5, {0x00, 0x00, 0x00, 0x80}},
    {0.75, {0x00, 0x00, 0x40, 0x80}},    // 1.5 * 2^-1
    {-0.375, {0x00, 0x00, 0xC0, 0x7F}},  // -1.5 * 2^-2
    {6.0, {0x00, 0x00, 0x40, 0x83}},     // an index entry of the sample base
    {1000000.0, {0x00, 0x24, 0x74, 0x94}},
    {16777215.0, {0xFF, 0xFF, 0x7F, 0x98}},            // every fraction bit set
    {-2147483648.0, {0x00, 0x00, 0x80, 0xA0}},         // -2^31
    {std::ldexp(1.0, 126), {0x00, 0x00, 0x00, 0xFF}},  // largest exponent
};

TEST(Mbf, ConvertsBothWaysAgainstHandComputedBytes) {
  for (const Case& c : kCases) {
    Bytes out{0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_TRUE(ToMbf(c.value, &out)) << c.value;
    EXPECT_EQ(out, c.bytes) << c.value;
    EXPECT_EQ(FromMbf(c.bytes), c.value) << c.value;
  }
}

TEST(Mbf, FractionsKeepSinglePrecision) {
  // 0.1 is not exact in binary: the IEEE single 0x3DCCCCCD moves over with
  // its fraction bits unchanged and its exponent raised by two.
  Bytes out{};
  ASSERT_TRUE(ToMbf(0.1, &out));
  EXPECT_EQ(out, (Bytes{0xCD, 0xCC, 0x4C, 0x7D}));
  EXPECT_EQ(FromMbf(out), static_cast<double>(0.1f));
  // Large values round to single precision on the way in.
  ASSERT_TRUE(ToMbf(1e30, &out));
  EXPECT_EQ(out, (Bytes{0xCA, 0xF2, 0x49, 0xE4}));
  EXPECT_EQ(FromMbf(out), static_cast<double>(1e30f));
}

TEST(Mbf, ZeroAndDenormalsBecomeFourZeroBytes) {
  for (double v : {-0.0, 1e-40, -1e-42}) {
    Bytes out{0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_TRUE(ToMbf(v, &out)) << v;
    EXPECT_EQ(out, (Bytes{0, 0, 0, 0})) << v;
  }
  // The smallest normal single is the smallest MBF value that survives.
  Bytes out{};
  ASSERT_TRUE(ToMbf(FLT_MIN, &out));
  EXPECT_EQ(out, (Bytes{0x00, 0x00, 0x00, 0x03}));
  EXPECT_EQ(FromMbf(out), static_cast<double>(FLT_MIN));
}

TEST(Mbf, ExponentByteOfTwoOrLessReadsAsZero) {
  EXPECT_EQ(FromMbf(Bytes{0xFF, 0xFF, 0xFF, 0x00}), 0.0);
  EXPECT_EQ(FromMbf(Bytes{0x12, 0x34, 0x56, 0x01}), 0.0);
  EXPECT_EQ(FromMbf(Bytes{0x00, 0x00, 0x80, 0x02}), 0.0);
}

TEST(Mbf, ValuesBeyondTheExponentRangeOverflow) {
  const double tooLarge[] = {std::ldexp(1.0, 127),
                             -std::ldexp(1.0, 127),
                             FLT_MAX,
                             1e39,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
  for (double v : tooLarge) {
    Bytes out{1, 2, 3, 4};
    EXPECT_FALSE(ToMbf(v, &out)) << v;
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4})) << "left untouched for " << v;
  }
  // Just below 2^127 still fits.
  Bytes out{};
  EXPECT_TRUE(ToMbf(std::ldexp(1.0, 127) * (1 - std::ldexp(1.0, -24)), &out));
  EXPECT_EQ(out, (Bytes{0xFF, 0xFF, 0x7F, 0xFF}));
}

}  // namespace
}  // namespace common
