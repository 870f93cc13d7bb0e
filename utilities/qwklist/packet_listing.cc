/*
 * Turns a walked QWK message file into the text the tool prints, and tells from the same walk
 * whether the file is damaged. ListPacket writes the counts, then block 1 and the packet's kind,
 * then each message, and gathers its notes for the end. The caller does the walk and finds out
 * whether the packet is a reply and has a NETFLAGS.DAT; both change what is said about block 1.
 */
#include "utilities/qwklist/packet_listing.h"

#include "common/fields.h"
#include "processor/stores/qwk_packet.h"
#include "utilities/shared/display.h"
#include "utilities/shared/status_names.h"

namespace utility {

namespace {

// Shared by both refusals in KindShown, so they keep the same wording.
constexpr const char* kRefused =
    "velt IMPORT refuses it (\"Unknown packet type or NetStatus not "
    "enabled!\")";

constexpr size_t kLabelWidth = 16;

std::string Line(std::string_view label, const std::string& value) {
  return LabelledLine(label, value, kLabelWidth);
}

// Only a "Produced" packet depends on netflags; the other kinds are settled by block 1 alone. An
// unknown kind leaves the switch for the last return, which also covers a value without a case.
std::string KindShown(const velt::QwkBlock& block1, bool netflags) {
  switch (velt::PacketKindOf(block1)) {
    case velt::QwkPacketKind::kRoseMail:
      return "RoseMail: velt IMPORT takes it";
    case velt::QwkPacketKind::kProducedKmail:
    case velt::QwkPacketKind::kKmail:
      return "Kmail: velt IMPORT takes it";
    case velt::QwkPacketKind::kMarkMail:
      return "MarkMail: velt IMPORT takes it";
    case velt::QwkPacketKind::kProduced:
      return netflags ? "\"Produced\" with a NETFLAGS.DAT: velt IMPORT takes it"
                      : "\"Produced\" without a NETFLAGS.DAT: " +
                            std::string(kRefused);
    case velt::QwkPacketKind::kUnknown:
      break;
  }
  return "not one velt knows: " + std::string(kRefused);
}

// Blank, NUL and 0xFF all mean no tag, but the byte is still shown so that they can be told apart.
std::string TagFlagShown(char flag) {
  if (flag == ' ' || flag == '\0' || flag == '\xFF')
    return "none (" + ByteShown(flag) + ")";
  return ByteShown(flag);
}

// The number n is the message's place in the walk, starting at 1, and not the header's number
// field, which has its own line below. The block tells where in the file to find it.
std::string MessageListing(size_t n, const velt::QwkMessage& m, bool text) {
  const velt::QwkHeader& h = m.header;
  std::string s = "\nMessage " + std::to_string(n) + " (block " +
                  std::to_string(m.block) + ", " + std::to_string(m.blocks) +
                  (m.blocks == 1 ? " block" : " blocks") +
                  (m.whole ? "" : ", cut short by the end of the file") + ")\n";
  s += Line("Status", ByteShown(h.Status) + " " + StatusMeaning(h.Status));
  // Shown as text and not converted, so a field that holds no number can still be seen as it is.
  s += Line("Number field", Shown(common::TrimLeft(h.NumberField)));
  s += Line("Conference", std::to_string(h.ConferenceNumber()));
  s += Line("Date", Shown(h.Date) + " " + Shown(h.Time));
  s += Line("From", Shown(h.FromField));
  s += Line("To", Shown(h.ToField));
  s += Line("Subject", Shown(h.Subject));
  s += PasswordLine(h.Password, kLabelWidth);
  s += Line("Reference", Shown(common::TrimLeft(h.RefNumber)));
  s += Line("Tag flag", TagFlagShown(h.NetTagFlag));
  if (text) s += TextListing(m.text);
  return s;
}

}  // namespace

// Narrower than the notes: an undamaged file of 1 block that is no reply gets the "fewer than 2
// blocks" note, yet this returns false for it.
bool PacketDamaged(const velt::QwkWalk& walk) {
  return walk.stop != velt::QwkWalkStop::kEnd || walk.tornBytes != 0 ||
         !walk.block1;
}

std::string ListPacket(const velt::QwkWalk& walk,
                       const PacketListingRequest& r) {
  std::string s = "Packet " + r.packetName + ": " + r.messageFileName + ", " +
                  std::to_string(walk.blocks) + " blocks, " +
                  std::to_string(walk.messages.size()) +
                  (walk.messages.size() == 1 ? " message\n" : " messages\n");
  if (walk.block1) {
    // Copied into a string because the trimming works on text; the padding at the end would only
    // lengthen the line.
    std::string block1(walk.block1->begin(), walk.block1->end());
    s += Line("Block 1", Quoted(common::TrimRight(block1)));
    // In a reply packet block 1 names the host, so looking for a packet kind in it would give a
    // false refusal.
    s += Line("Kind", r.reply ? "a reply packet (block 1 names the host)"
                              : KindShown(*walk.block1, r.netflags));
  }
  for (size_t i = 0; i < walk.messages.size(); ++i)
    s += MessageListing(i + 1, walk.messages[i], r.text);

  std::string notes;
  // A missing block 1 takes precedence, so a file that short does not get the "fewer than 2
  // blocks" note as well.
  if (!walk.block1)
    notes += "  - the file is shorter than its first block\n";
  else if (!r.reply && walk.blocks < 2)
    notes +=
        "  - velt IMPORT takes nothing from a file of fewer than 2 "
        "blocks\n";
  // The walk has a single stop reason, so at most one of this note and the next appears. The
  // partial block is tested on its own and can join either of them.
  if (walk.stop == velt::QwkWalkStop::kBadCount)
    notes += "  - the header at block " + std::to_string(walk.stopBlock) +
             " has a block count below 1: the walk stops there\n";
  if (walk.stop == velt::QwkWalkStop::kPastTheEnd)
    notes += "  - the message at block " + std::to_string(walk.stopBlock) +
             " runs past the end of the file (block " +
             std::to_string(walk.blocks) + ")\n";
  if (walk.tornBytes != 0)
    notes += "  - the file ends in a partial block of " +
             std::to_string(walk.tornBytes) + " bytes\n";
  // The notes are gathered apart so that the heading appears only when there is something under
  // it.
  if (!notes.empty()) s += "\nNotes:\n" + notes;
  return s;
}

}  // namespace utility
