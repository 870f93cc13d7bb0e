/*
 * Finds the mail packets an import has to process and hands them out one by one. SearchPackets
 * fills packetList, ChoosePacket takes its first filled slot as currentPacket, and NextPacket
 * clears that slot before choosing again. The order of the slots is therefore the order of
 * processing, .QWK before .QW0. The noted killQwk must be set by the search before NextPacket puts
 * it back.
 */
#include "processor/run/packet_search.h"

#include <string>

#include "common/fields.h"
#include "processor/core/colours.h"
#include "processor/core/error_log.h"
#include "processor/core/identity.h"
#include "processor/core/run_end.h"
#include "processor/core/screen_layout.h"
#include "processor/core/shared_file.h"
#include "processor/run/run_state.h"
#include "processor/session/node_status.h"

namespace velt {

namespace {

// Slot 0 is ".QWK", slots 1 to 10 ".QW0" to ".QW9".
std::string PacketExtension(size_t slot) {
  return slot == 0 ? ".QWK" : ".QW" + std::to_string(slot - 1);
}

}  // namespace

PacketSearch SearchPackets(Run& run) {
  Settings& s = run.config.settings;
  Console& c = run.core.console;
  c.Colors(kGreen, kBlack);
  c.Print("QWK Search...");
  c.Column(1);
  std::string messages = s.workDir + "MESSAGES.DAT";
  // A missing MESSAGES.DAT is only reported here. The search goes on, and ChoosePacket turns
  // external unpacking off if it finds a packet.
  if (s.archiveExternal == 1 && !FileExists(run.core, messages)) {
    ShowAndLog(run.core, messages + " not found!", kLightRed);
    c.PrintLine("  Please see the documentation on external compression!");
    c.PrintLine();
  }
  if (FileExists(run.core, messages)) {
    run.currentPacket.clear();
    return PacketSearch::kMessagesThere;
  }
  // An empty path stays empty and means the current directory; a separator would turn it into the
  // root.
  if (!s.qwkPath.empty() && !common::EndsWithSeparator(s.qwkPath))
    s.qwkPath += '\\';
  for (size_t k = 0; k < run.packetList.size(); ++k) {
    std::string name = s.qwkPath + run.hostId + PacketExtension(k);
    // Only hits are written: a slot without a file keeps what it held before.
    if (FileExists(run.core, name)) run.packetList[k] = name;
  }
  run.killQwkNoted = s.killQwk;
  return PacketSearch::kPacketsFound;
}

void ChoosePacket(Run& run) {
  Settings& s = run.config.settings;
  Console& c = run.core.console;
  run.currentPacket.clear();
  std::string found = "QWKs Found: ";
  for (const std::string& slot : run.packetList) {
    if (slot.empty()) continue;
    if (run.currentPacket.empty()) run.currentPacket = slot;
    found += " " + slot;
  }
  c.Color(kGreen);
  c.PrintLine(found);
  if (run.currentPacket.empty()) {
    ShowAndLog(run.core,
               run.hostId + ".QW? packet not found  " + std::string(kExeName) +
                   " Abort!",
               kLightRed);
    // The throw ends the run here, so the node is freed first.
    FreeNode(run.session.node);
    throw RunEnd{0};
  }
  c.Color(kLightGreen);
  c.Print("Mailpacket to process...");
  c.ShowInfoLine(run.currentPacket);
  if (s.archiveExternal == 1) {
    ShowAndLog(run.core, "Will ignore ARCHIVE=EXTERNAL & attempt using shell",
               kBrightWhite);
    // Cleared in the settings themselves, so later packets do not bring the message up again.
    s.archiveExternal = 0;
  }
}

// Relies on the first filled slot being the one just processed, as ChoosePacket picks it. With
// .QWK and .QW1 filled, the first call clears .QWK and returns true; the second clears .QW1, finds
// no other and returns false.
bool NextPacket(Run& run) {
  bool cleared = false, another = false;
  for (std::string& slot : run.packetList) {
    if (slot.empty()) continue;
    if (!cleared) {
      slot.clear();
      cleared = true;
    } else {
      another = true;
      break;
    }
  }
  if (!another) return false;
  Console& c = run.core.console;
  // Opens the scroll window to the full screen again, so that the banner can be drawn at the top.
  c.Window(1, run.core.screenRows);
  ShowBanner(c);
  c.PrintLine();
  c.PrintLine();
  run.config.settings.killQwk = run.killQwkNoted;
  ChoosePacket(run);
  return true;
}

}  // namespace velt
