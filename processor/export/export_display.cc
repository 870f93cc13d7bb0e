/*
 * Draws the export scan's lines on the bottom row of the message area through the console in Core.
 * Lines that are to stay first limit scrolling to the area; EndMessageLine then moves them up and
 * lifts the limit. ShowMessageLine and StartAreaLine leave that call to their caller, while
 * ShowZeroBase and ShowConferenceEnd make it themselves. ShowPassedOver and ShowSearching neither
 * set the limit nor end their line.
 */
#include "processor/export/export_display.h"

#include <algorithm>

#include "common/template_format.h"
#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/screen_layout.h"
#include "processor/logs/status_panel.h"
#include "processor/text/message_line.h"

namespace velt {

namespace {

constexpr int kHostSysopColumn = 77;

int AreaRow(const Core& core) { return core.screenRows - 1; }

void LimitToArea(Core& core) {
  core.console.Window(kMessageAreaTop, AreaRow(core));
}

}  // namespace

void MessageLineText(std::string& line, std::string_view confName,
                     double number, char status, std::string_view date,
                     std::string_view to, std::string_view from,
                     std::string_view subject) {
  // The name part changes only with the conference: kept from the line
  // before when it is the same.
  if (StartsWithMessageLineName(line, confName)) {
    line.resize(kMessageLineNameWidth);
  } else {
    line.clear();
    AppendMessageLineName(line, confName);
  }
  AppendMessageLineFields(line, number, status, date, to, from, subject);
}

void ShowMessageLine(Core& core, std::string_view line) {
  LimitToArea(core);
  RedrawWindowSides(core);  // leaves light grey on blue in force
  Console& c = core.console;
  c.Print(line.substr(0, kMessageLineNameWidth));
  c.Color(kCyan);
  // substr throws when its start lies past the end, so the start is held to the line's size and a
  // line shorter than the name part prints nothing here.
  c.Print(line.substr(std::min(kMessageLineNameWidth, line.size())));
}

void EndMessageLine(Core& core) {
  // Has to come before the limit is lifted, so that the scrolling stays inside the message area.
  WindowNewLine(core);
  core.console.Window(1, core.screenRows);
}

void ShowHostSysopMark(Core& core) {
  core.console.ShowAt(kHostSysopColumn, kLightMagenta, "&");
}

void ShowPassedOver(Core& core, std::string_view confName, double number,
                    std::string_view why) {
  Console& c = core.console;
  c.Locate(AreaRow(core), 2);
  c.Colors(kLightGrey, kBlue);
  c.Print(common::FormatTemplate("\\      \\ ###### ", {confName, number}) +
          std::string(why));
}

void ShowSearching(Core& core, bool searching) {
  core.console.Locate(AreaRow(core), 2);
  // The ten blanks cover exactly the ten characters of "Searching ".
  core.console.Print(searching ? "Searching " : std::string(10, ' '));
}

void ShowZeroBase(Core& core) {
  LimitToArea(core);
  Console& c = core.console;
  c.Locate(AreaRow(core), 2);
  c.Color(kLightMagenta);
  c.Print("ZERO MESSAGE MSGBASE!");
  EndMessageLine(core);
}

void ShowConferenceEnd(Core& core, std::string_view confName, int32_t count) {
  LimitToArea(core);
  Console& c = core.console;
  c.Locate(AreaRow(core), 2);
  c.Colors(kBrightWhite, kBlue);
  c.Print(common::FormatTemplate("\\      \\ ###### MESSAGES",
                                 {confName, static_cast<double>(count)}));
  EndMessageLine(core);
}

void StartAreaLine(Core& core) {
  LimitToArea(core);
  core.console.Locate(AreaRow(core), 2);
}

}  // namespace velt
