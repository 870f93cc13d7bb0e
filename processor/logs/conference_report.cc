/*
 * Lays out the conference report as one string. A first pass over the rows sums the traffic,
 * because every row's share needs the whole before the first line can be worded; a second pass
 * writes the rows and gathers the totals for the last line. Count, dash and percentage texts are
 * all 11 characters wide, which keeps the columns aligned.
 */
#include "processor/logs/conference_report.h"

#include "common/template_format.h"

namespace velt {

namespace {

constexpr std::string_view kColumnRule =
    "  ------------   ---   --------   --------   --------   --------   "
    "--------";
constexpr std::string_view kDash = "          -";
constexpr size_t kDateColumn = 58;

std::string Line(std::string_view text) {
  std::string s(text);
  s += "\r\n";
  return s;
}

std::string NameColumns(std::string_view name, int64_t number) {
  return common::FormatTemplate(
      "  \\          \\   ###",
      {std::string(name), static_cast<double>(number)});
}

// A count column: the dash unless something was counted.
std::string Count(int64_t v) {
  if (v <= 0) return std::string(kDash);
  return common::FormatTemplate("  #,###,###", {static_cast<double>(v)});
}

std::string Percent(double v) {
  return common::FormatTemplate("    ###.## ", {v});
}

}  // namespace

std::string ConferenceReport(std::string_view hostId,
                             const platform::DateTime& now,
                             std::span<const ReportRow> rows) {
  const std::string rule(77, '-');
  std::string title = "  " + std::string(hostId) + " Conference Report";
  // Pads to 57 characters so that the bracket opens in column 58; a longer title is not cut, and
  // the date moves right.
  if (title.size() < kDateColumn - 1) title.resize(kDateColumn - 1, ' ');
  title +=
      "[" + platform::DateText(now) + " " + platform::ShortTimeText(now) + "]";

  std::string out = Line(rule) + Line(title) + Line(rule) +
                    Line(
                        "   Conference   Local   Import     Export   "
                        "(%Traffic)   Origin    (%Local)") +
                    Line(kColumnRule);

  // Never-counted fields take part in the whole as their -1.
  double traffic = 0;
  for (const ReportRow& r : rows)
    traffic += static_cast<double>(r.imported + r.exported);

  int64_t imports = 0, exports = 0, origins = 0;
  for (const ReportRow& r : rows) {
    // A row with 100 imported and exports never counted weighs 99 here, while the totals below
    // take the full 100.
    double t = static_cast<double>(r.imported + r.exported);
    if (r.imported > 0) imports += r.imported;
    if (r.exported > 0) exports += r.exported;
    if (r.originated > 0) origins += r.originated;
    // With 50 of 200 messages the share is 25.00, and 10 of those 50 originated here give 20.00.
    // The tests for > 0 keep the divisions from a zero or negative divisor.
    out += Line(
        NameColumns(r.name, r.conf) + Count(r.imported) + Count(r.exported) +
        Percent(traffic > 0 && t > 0 ? t / traffic * 100 : 0) +
        Count(r.originated) +
        Percent(t > 0 ? static_cast<double>(r.originated) / t * 100 : 0));
  }

  out += Line(kColumnRule);
  int64_t both = imports + exports;
  // The number column holds how many conferences are listed, not a conference number.
  out += Line(NameColumns("TOTALS", static_cast<int64_t>(rows.size())) +
              Count(imports) + Count(exports) + std::string(kDash) +
              Count(origins) +
              (both > 0 ? Percent(static_cast<double>(origins) /
                                  static_cast<double>(both) * 100)
                        : std::string(kDash)));
  return out;
}

}  // namespace velt
