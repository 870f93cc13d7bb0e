// The message line's fields, filled in place, against the template they
// stand for.
#include "processor/text/message_line.h"

#include <gtest/gtest.h>

#include <string>

#include "common/template_format.h"

namespace velt {
namespace {

TEST(MessageLine, FieldsAsTheTemplateFillsThem) {
  constexpr std::string_view kTemplate =
      "######! \\   \\  \\             \\  \\             \\  "
      "\\               \\";
  struct Case {
    double number;
    char status;
    std::string date, to, from, subject;
  };
  const std::string longName = "SOMEBODY WITH A VERY LONG NAME";
  const Case cases[] = {
      {41, ' ', "12-25-26", "ALL", "JOE USER", "Hello"},
      {0, '*', "", "", "", ""},
      {999999, '-', "01-01", longName, longName, longName + longName},
      {123456, '+',
       std::string("1\0"
                   "2",
                   3),
       "A\nB", "x", "17 characters ok!"},
      // Numbers that do not fit, or are not whole: the template's forms.
      {1000000, ' ', "01-01", "TO", "FROM", "S"},
      {-5, ' ', "01-01", "TO", "FROM", "S"},
      {-123456, ' ', "01-01", "TO", "FROM", "S"},
      {12.5, ' ', "01-01", "TO", "FROM", "S"},
      {2147483648.0, ' ', "01-01", "TO", "FROM", "S"},
  };
  for (const Case& c : cases) {
    std::string want = "kept ";
    common::AppendTemplate(want, kTemplate,
                           {c.number, std::string_view(&c.status, 1), c.date,
                            c.to, c.from, c.subject});
    std::string got = "kept ";
    AppendMessageLineFields(got, c.number, c.status, c.date, c.to, c.from,
                            c.subject);
    EXPECT_EQ(got, want) << c.number;
  }
}

TEST(MessageLine, NameCutOrPaddedToNine) {
  for (std::string_view name : {"", "Main", "Echo Talk", "Echo Talking"}) {
    std::string got = ">";
    AppendMessageLineName(got, name);
    EXPECT_EQ(got, ">" + common::FormatTemplate("\\       \\", {name}));
  }
}

// The name part a line starts with is kept for a name that makes the same
// part (a longer name cut to the same 9), and only for such a name.
TEST(MessageLine, LineStartsWithTheNamePart) {
  struct Case {
    std::string_view lineName, name;
    bool same;
  };
  const Case cases[] = {
      {"Main", "Main", true},
      {"Main", "Main ", true},
      {"Main", "Mai", false},
      {"Mai", "Main", false},
      {"Echo Talk", "Echo Talking", true},
      {"", "", true},
      {"", "x", false},
      {"Main", "main", false},
  };
  for (const Case& c : cases) {
    std::string line;
    AppendMessageLineName(line, c.lineName);
    EXPECT_EQ(StartsWithMessageLineName(line + "   41 rest", c.name), c.same)
        << c.lineName << "/" << c.name;
  }
  EXPECT_FALSE(StartsWithMessageLineName("Main", "Main"));  // too short
}

}  // namespace
}  // namespace velt
