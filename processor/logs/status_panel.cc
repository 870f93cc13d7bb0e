#include "processor/logs/status_panel.h"

#include "common/template_format.h"
#include "processor/core/colours.h"

namespace velt {

namespace {

// Row 10 in two parts: the conference, which changes only with it, and
// the counts, which change with every message.
constexpr std::string_view kConfRowConference =
    "Conf##### \\         \\                     ";
constexpr std::string_view kConfRowCounts =
    "Processed: ##,### ##,### ##,###,###";
constexpr std::string_view kHostRow =
    "Host##### \\                                                     "
    "            \\";

}  // namespace

std::string_view PanelOriginText(bool importing,
                                 const std::array<std::string, 10>& localTags,
                                 const std::array<std::string, 10>& hostTags,
                                 const std::vector<int16_t>& confTagIdx,
                                 int loopConf) {
  if (loopConf < 0 || static_cast<size_t>(loopConf) >= confTagIdx.size())
    return {};
  int tag = confTagIdx[static_cast<size_t>(loopConf)];
  if (tag < 0 || tag >= static_cast<int>(localTags.size())) return {};
  return importing ? hostTags[static_cast<size_t>(tag)]
                   : localTags[static_cast<size_t>(tag)];
}

void ShowStatusPanel(Console& console, StatusPanel& panel,
                     const RunCounters& counters, int32_t lifetimeCount,
                     std::string_view originText, int screenRows) {
  console.Colors(kBlack, kLightGrey);
  console.Window(1, screenRows);
  console.Locate(10, 3);
  StatusPanel::ConfRow& row = panel.confRow;
  bool conferenceChanged =
      row.conf != panel.loopConf || row.name != panel.confName;
  if (conferenceChanged || row.confCount != counters.confMsgCount ||
      row.runTotal != counters.runTotal || row.lifetime != lifetimeCount) {
    // Shown for every message: the templates are read once.
    static const common::CompiledTemplate kConference(kConfRowConference);
    static const common::CompiledTemplate kCounts(kConfRowCounts);
    if (conferenceChanged) {
      row.conf = panel.loopConf;
      row.name = panel.confName;
      row.text.clear();
      kConference.AppendTo(
          row.text, {static_cast<double>(panel.loopConf), panel.confName});
      row.conferenceLength = row.text.size();
    }
    row.confCount = counters.confMsgCount;
    row.runTotal = counters.runTotal;
    row.lifetime = lifetimeCount;
    row.text.resize(row.conferenceLength);
    kCounts.AppendTo(row.text, {static_cast<double>(counters.confMsgCount),
                                static_cast<double>(counters.runTotal),
                                static_cast<double>(lifetimeCount)});
    row.text += '\n';
  }
  console.Print(row.text);
  if (panel.loopConf != panel.lastPanelConf) {
    console.Locate(11, 3);
    console.Print(common::FormatTemplate(
        kHostRow,
        {static_cast<double>(panel.hostConfShown), std::string(originText)}));
  }
  if (!panel.statusText.empty()) {
    console.Colors(kBrightWhite + kBlink, kLightGrey);
    console.Locate(10, 26);
    console.Print(panel.statusText);
    panel.statusText.clear();
  }
  console.Window(kMessageAreaTop, screenRows - 1);
  panel.lastPanelConf = panel.loopConf;
  console.Colors(kLightGrey, kBlack);
}

}  // namespace velt
