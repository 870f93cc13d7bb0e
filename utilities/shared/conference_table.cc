/*
 * Settles which conference table to use and decodes it into entries. ReadTable sets *why only when
 * it returns nothing, worded to follow the table's name.
 */
#include "utilities/shared/conference_table.h"

#include <algorithm>

#include "common/fields.h"
#include "common/numbers.h"
#include "conftable/conference_entry.h"
#include "utilities/shared/tool_files.h"

namespace utility {

// A name given by the caller wins over the environment. A value ending in a separator is a folder:
// "C:\PCB\" becomes "C:\PCB\VELTCONF".
std::string TableName(ToolHost& host, const std::string& given) {
  if (!given.empty()) return given;
  std::string name = host.env.Get("VELTCONF").value_or("");
  if (name.empty()) return "VELTCONF";
  if (common::EndsWithSeparator(name)) name += "VELTCONF";
  return name;
}

std::optional<std::vector<conftable::ConferenceEntry>> ReadTable(
    ToolHost& host, const std::string& name, std::string* why) {
  std::string bytes;
  platform::Status st = ReadWholeFile(host.files, name, &bytes);
  if (!st.ok()) {
    *why = "cannot be read (" + FailureText(st) +
           "); velt shows its missing-table warning and stops (mkboard or "
           "mkdoor builds the table)";
    return std::nullopt;
  }
  if (bytes.empty()) {
    *why =
        "is empty; velt removes it, shows its missing-table warning and "
        "stops";
    return std::nullopt;
  }
  // Held to the 16-bit range, so a huge file yields at most 32767 entries.
  int64_t count = common::ClampInt16(conftable::ConferenceCount(bytes.size()));
  std::vector<conftable::ConferenceEntry> table;
  for (int64_t k = 0; k < count; ++k) {
    conftable::EntryBytes rec;
    // Blanks go in first, so a last entry cut short by the end of the file is padded and never
    // read past it.
    rec.fill(' ');
    size_t at = static_cast<size_t>(k) * conftable::kEntrySize;
    if (at < bytes.size())
      std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(at),
                  std::min(conftable::kEntrySize, bytes.size() - at),
                  rec.begin());
    table.push_back(conftable::DecodeConferenceEntry(rec));
  }
  return table;
}

}  // namespace utility
