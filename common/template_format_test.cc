/*
 * Runs one table of templates, values and expected lines through both ways of formatting:
 * FormatTemplate with owned texts, and a CompiledTemplate built once per row and appended twice.
 * Both are held to the same expected text, so a new row checks them together. Rows without "&" and
 * decimals can take the compiled in-place path, and those with a number too wide or not whole make
 * it fall back to formatting piece by piece.
 */
#include "common/template_format.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// The row owns its texts; the views passed to the compiled template point into them, so the table
// must stay alive while the loop runs.
struct Case {
  const char* name;
  const char* tmpl;
  std::vector<TemplateValue> values;
  const char* expected;
};

TEST(FormatTemplate, EveryRule) {
  // A field's width counts its commas: "###,###" has 7 columns, but -100000 grouped is "-100,000"
  // with 8 characters, so it is printed in full after "%".
  const Case cases[] = {
      {"number right-aligned", "[######]", {250.0}, "[   250]"},
      {"number rounded", "###", {2.6}, "  3"},
      {"negative inside field", "[####]", {-12.0}, "[ -12]"},
      {"grouping comma", "#,###,###", {1234567.0}, "1,234,567"},
      {"grouping comma small", "##,###", {999.0}, "   999"},
      {"grouping zeros kept", "#,###,###", {1000050.0}, "1,000,050"},
      {"grouping exact groups", "###,###", {-100000.0}, "%-100,000"},
      {"grouping comma padded", "###,###", {12345.0}, " 12,345"},
      {"grouping negative", "##,###,###", {-1234567.0}, "-1,234,567"},
      {"two decimals", "###.##", {3.14159}, "  3.14"},
      {"two decimals negative", "###.##", {-1.5}, " -1.50"},
      {"overflow pushes right", "[##]x", {12345.0}, "[%12345]x"},
      {"overflow negative", "##", {-10.0}, "%-10"},
      {"fits exactly", "###", {999.0}, "999"},
      {"text field cut", "\\  \\|", {std::string("ABCDEF")}, "ABCD|"},
      {"text field padded", "\\    \\|", {std::string("AB")}, "AB    |"},
      {"bang first char", "!-", {std::string("Hello")}, "H-"},
      {"bang empty", "[!]", {std::string("")}, "[ ]"},
      {"ampersand whole", "<&>", {std::string("whole text")}, "<whole text>"},
      {"error log line",
       "<& &>  & &",
       {std::string("01-26-1993"), std::string("10:30"), std::string("Oops"),
        std::string("")},
       "<01-26-1993 10:30>  Oops "},
      {"literals kept", "a-b:c", {}, "a-b:c"},
      {"stops at field without value", "x ## y ## z", {1.0}, "x  1 y "},
      {"two-digit count", "DOSLOCK##", {3.0}, "DOSLOCK 3"},
      {"trailing comma is literal", "##, ok", {5.0}, " 5, ok"},
      {"point without decimals is literal", "##.", {5.0}, " 5."},
      {"number in a text field", "\\  \\|", {12.5}, "12.5|"},
      {"negative zero", "[##]", {-0.0}, "[ 0]"},
      {"widest whole number",
       "#,###",
       {999999999999999.0},
       "%999,999,999,999,999"},
      {"past the widest whole number",
       "#,###",
       {1e15},
       "%1,000,000,000,000,000"},
      {"grouped negative overflow",
       "##,###,###,###",
       {-123456789012.0},
       "%-123,456,789,012"},
      {"fraction in a whole field", "[###]", {2.5}, "[  2]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatTemplate(c.tmpl, c.values), c.expected) << c.name;
    // Read once and used twice, the template gives the same line.
    std::vector<TemplateArg> args;
    for (const TemplateValue& v : c.values) {
      if (const auto* s = std::get_if<std::string>(&v))
        args.emplace_back(std::string_view(*s));
      else
        args.emplace_back(std::get<double>(v));
    }
    CompiledTemplate compiled(c.tmpl);
    for (int twice = 0; twice < 2; ++twice) {
      // Starting from "|" shows that AppendTo keeps what the line already holds, and the second
      // pass that the first left nothing behind in the template.
      std::string line = "|";
      compiled.AppendTo(line, args);
      EXPECT_EQ(line, std::string("|") + c.expected) << c.name;
    }
  }
}

}  // namespace
}  // namespace common
