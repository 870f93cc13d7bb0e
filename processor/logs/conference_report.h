// The conference report (host identifier + ".RPT" by default), rewritten
// at the end of every run: each networked conference's lifetime traffic
// with its share of the whole and of our own origin.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace velt {

// One networked conference (one that has a host conference), with the
// lifetime counts of its pointer record; -1 is a count never counted.
struct ReportRow {
  std::string name;  // the conference table record's Name
  int conf = 0;
  int64_t imported = -1;
  int64_t exported = -1;
  int64_t originated = -1;
};

// The whole report, lines ending in CR LF, for `rows` in ascending
// conference order.
std::string ConferenceReport(std::string_view hostId,
                             const platform::DateTime& now,
                             std::span<const ReportRow> rows);

}  // namespace velt
