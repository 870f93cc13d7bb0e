/*
 * Runs the number helpers over tables of inputs and expected results, naming the input when a row
 * fails, and checks integer parsing and clamping with single values.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(NumberText, LeadingBlankUnlessNegative) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {5, " 5"},     {-2, "-2"},       {0, " 0"}, {1234567, " 1234567"},
      {1.5, " 1.5"}, {-0.25, "-0.25"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.v), c.text) << c.v;
}

TEST(ParseNumber, ReadsTheNumberTheTextBeginsWith) {
  struct Case {
    const char* text;
    double v;
  } cases[] = {
      {"12", 12},     {"  -10", -10}, {"+7x", 7}, {"3.25abc", 3.25},
      {"ALL", 0},     {".", 0},       {"", 0},    {"-", 0},
      {" 12 34", 12}, {".5", 0.5},    {"1,2", 1},
  };
  // Compared within a few units in the last place, since ParseNumber adds up fraction digits times
  // a scale that is itself rounded.
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.v) << c.text;
}

// The 23-digit row would lose digits as a double, and "3.50" would lose its zero, so both show
// that the characters are copied rather than reprinted.
TEST(TypedNumberText, TheNumberAsTypedWithTheLeadingBlankRule) {
  struct Case {
    const char* text;
    const char* typed;
  } cases[] = {
      {"40000", " 40000"},
      {"-40000", "-40000"},
      {"99999999999999999999999", " 99999999999999999999999"},
      {"  7,12:3", " 7"},
      {"+5x", " +5"},
      {"3.50", " 3.50"},
      {"-.5", "-.5"},
      {"ALL", " 0"},
      {"-", " 0"},
      {"", " 0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TypedNumberText(c.text), c.typed) << c.text;
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double v;
    int64_t r;
  } cases[] = {
      {0.5, 0},   {1.5, 2}, {2.5, 2}, {-0.5, 0},
      {-1.5, -2}, {2.4, 2}, {2.6, 3}, {3, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.v), c.r) << c.v;
  // 12.5 falls to 12 and 13.5 rises to 14, as both halves go to the even side.
  EXPECT_EQ(ParseInteger("12.5"), 12);
  EXPECT_EQ(ParseInteger("13.5"), 14);
}

TEST(ClampInt16, Saturates) {
  EXPECT_EQ(ClampInt16(40000), 32767);
  EXPECT_EQ(ClampInt16(-40000), -32768);
  EXPECT_EQ(ClampInt16(-1), -1);
}

}  // namespace
}  // namespace common
