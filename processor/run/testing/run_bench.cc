/*
 * Sets up a complete run on fake devices and records what it asks for. Tests write the board,
 * configuration and pointers first, then call Run, which passes the recording scans to RunVelt.
 * Keys are answered from the screen's current content, so a test need not know how many reads come
 * before a question.
 */
#include "processor/run/testing/run_bench.h"

#include "processor/run/run_velt.h"

namespace velt::testing {

int ScreenKeys::ReadKey() {
  if (!waiting.empty()) {
    int key = waiting.front();
    waiting.erase(waiting.begin());
    return key;
  }
  std::string row = screen_.RowText(screen_.Row());
  // Rules are tried in the order they were added, and a used one is passed over, so two rules with
  // the same text answer two successive questions.
  for (Rule& r : rules_) {
    if (!r.done && row.find(r.text) != std::string::npos) {
      r.done = true;
      return r.key;
    }
  }
  return platform::kNoKey;
}

RunBench::RunBench(int screenRows)
    : t(screenRows), keys(t.screen), host{t.files(), t.clock,    keys,
                                          t.screen,  t.commands, t.env,
                                          t.streams} {
  // Both scans capture this bench by address, so it must stay where it was built. Handing
  // lastMessage back unchanged reports no progress.
  scans.exportScan = [this](Session&, const ExportScanRequest& r) {
    scanned.push_back(r.conf);
    ExportScanResult result;
    result.lastMessage = r.lastMessage;
    return result;
  };
  scans.importPacket = [this](Session&, const ImportRequest& r, int16_t&) {
    imported.push_back(r.packetName);
    return ImportOutcome{};
  };
}

void RunBench::WriteBoard(const std::vector<BoardConf>& confs) {
  testing::WriteBoard(t, confs);
  // Writing a file brings the WORK directory into being, which the WORKDIR line of WriteConfig
  // relies on.
  t.WriteFile("WORK/.keep", "");
}

void RunBench::WriteConfig(const std::vector<std::string>& lines) {
  std::string text =
      "SYSOP=THE SYSOP\r\nHOSTSYSOP=HUB SYSOP\r\nCONVERT=0,1\r\n"
      "CONVERT=2,7\r\nWORKDIR=WORK\\\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  t.WriteFile("MYHUB.CFG", text);
}

void RunBench::WritePointers(const std::vector<std::string>& lastMessages) {
  std::string file;
  const std::vector<BoardConf>& confs = SmallBoard();
  // Records follow SmallBoard, whatever board WriteBoard was given.
  for (size_t n = 0; n < confs.size(); ++n)
    file += PtrRecord(confs[n].name.substr(0, 8),
                      n < lastMessages.size() ? lastMessages[n] : "-2", "0",
                      "0", "0");
  t.WriteFile("MYHUB.PTR", file);
}

void RunBench::Run(const std::string& tail) { RunVelt(host, tail, scans); }

std::vector<std::string> ShellTexts(const RunBench& b) {
  return b.t.commands.commands();
}

}  // namespace velt::testing
