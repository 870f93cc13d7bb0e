/*
 * Builds the report as one string, going through the conference map twice: first for the table of
 * hosts, counts and names, then for the lines to paste. Both passes follow the map's ascending
 * host numbers, and the second hands out the free local conferences in that order. Each line goes
 * through one helper that trims it and ends it.
 */
#include "processor/logs/unmapped_report.h"

#include "common/fields.h"
#include "common/template_format.h"

namespace velt {

namespace {

constexpr size_t kNameWidth = 40;
// The paste line's name starts here, so the names line up.
constexpr size_t kPasteNameColumn = 22;

// Trimming comes before the CR LF, so an empty name leaves no trailing blanks in the table.
std::string Line(std::string_view text) {
  return common::TrimRight(text) + "\r\n";
}

// The name as a line of the report can hold it: no control bytes.
std::string Printable(std::string_view name) {
  std::string out;
  // The cut to 40 bytes comes before control bytes are dropped, so a name holding some may come
  // out shorter.
  for (char c : name.substr(0, kNameWidth))
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  return common::TrimRight(out);
}

}  // namespace

std::string UnmappedReport(std::string_view hostId,
                           const platform::DateTime& now,
                           const UnmappedConferences& conferences,
                           std::span<const int> freeLocals) {
  std::string title =
      std::string(hostId) + ": host conferences that no CONVERT= line maps";
  std::string out =
      Line(common::PadRight(title, 61) + "[" + platform::DateText(now) + " " +
           platform::ShortTimeText(now) + "]");
  out += Line("  Host  Messages  Name in CONTROL.DAT");
  out += Line(" -----  --------  " + std::string(kNameWidth, '-'));
  for (const auto& [host, c] : conferences)
    out += Line(common::FormatTemplate(
        "######  ########  &",
        {static_cast<double>(host), static_cast<double>(c.messages),
         std::string_view(Printable(c.name))}));
  out += Line(
      "To import them, take out the \";\" of these lines and paste them into "
      "the host");
  out += Line("configuration:");
  size_t next = 0;
  for (const auto& [host, c] : conferences) {
    std::string name = Printable(c.name);
    // Once the free conferences run out, the remaining hosts get a remark in place of a CONVERT
    // line.
    if (next >= freeLocals.size()) {
      out +=
          Line("; no free local conference for host " + std::to_string(host) +
               (name.empty() ? "" : " (" + name + ")"));
      continue;
    }
    std::string paste = ";CONVERT=" + std::to_string(freeLocals[next++]) + "," +
                        std::to_string(host);
    if (!name.empty())
      paste = common::PadRight(paste, kPasteNameColumn) + "; " + name;
    out += Line(paste);
  }
  return out;
}

}  // namespace velt
