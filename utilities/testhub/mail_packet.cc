/*
 * Builds the three files of a mail packet in memory as strings, from one list of messages. Each
 * function works from that list alone and writes nothing to disk. NETFLAGS.DAT and CONTROL.DAT
 * take their conferences from the same sorted set, so the two agree on which conferences the
 * packet holds.
 */
#include "utilities/testhub/mail_packet.h"

#include <set>

#include "common/fields.h"

namespace utility {

namespace {

// The set drops duplicates and sorts, which NetflagsDat needs to find the highest number at the
// end and ControlDat to list them in ascending order.
std::set<int> Conferences(const std::vector<velt::QwkMessage>& messages) {
  std::set<int> confs;
  for (const velt::QwkMessage& m : messages)
    confs.insert(m.header.ConferenceNumber());
  return confs;
}

}  // namespace

// The fixed words take 29 characters, so the longest identifier RunTesthub accepts, 64, makes 93
// and fits the 128-byte QWK block.
std::string HubBlock1(std::string_view hubId) {
  return common::PadRight("Produced by velt-testhub for " + std::string(hubId),
                          velt::kQwkBlockSize);
}

std::string MessagesDat(const std::vector<velt::QwkMessage>& messages,
                        std::string_view hubId) {
  std::string out = HubBlock1(hubId);
  int64_t number = 0;
  for (const velt::QwkMessage& m : messages) {
    // Works on a copy, because the same message goes into the packets of several boards and is
    // numbered afresh in each.
    velt::QwkHeader h = m.header;
    h.NumberField = velt::QwkNumberText(++number);
    // The conference as read, a blank high byte meaning 0, stored plainly.
    h.SetConference(static_cast<uint16_t>(h.ConferenceNumber()));
    // The count includes the header block: a text of two blocks gives 3. The division rounds down,
    // so the text must be a whole number of blocks for the next header to be found.
    h.SetBlockCount(static_cast<int64_t>(m.text.size() / velt::kQwkBlockSize) +
                    1);
    velt::QwkBlock block;
    velt::EncodeQwkHeader(h, block);
    out.append(block.begin(), block.end());
    out += m.text;
  }
  return out;
}

std::string NetflagsDat(const std::vector<velt::QwkMessage>& messages) {
  std::set<int> confs = Conferences(messages);
  // Conferences 0 and 5 give six bytes with 1 at positions 0 and 5; no messages give a single zero
  // byte.
  std::string flags(
      confs.empty() ? 1 : static_cast<size_t>(*confs.rbegin()) + 1, '\0');
  for (int c : confs) flags[static_cast<size_t>(c)] = '\x01';
  return flags;
}

std::string ControlDat(const std::vector<velt::QwkMessage>& messages,
                       std::string_view hubId, const platform::DateTime& now) {
  std::set<int> confs = Conferences(messages);
  std::string id(hubId);
  // Readers find these values by line position, so the empty line must stay. The last number is
  // the conference count less one, as CONTROL.DAT has it: three conferences give 2, followed by
  // three pairs of number and name.
  std::vector<std::string> lines = {
      "velt test hub " + id,
      "Test network",
      "000-000-0000",
      "TEST HUB SYSOP",
      "00000," + id,
      platform::DateText(now) + "," + platform::TimeText(now),
      "SYSOP",
      "",
      "0",
      std::to_string(messages.size()),
      std::to_string(static_cast<int>(confs.size()) - 1),
  };
  for (int c : confs) {
    lines.push_back(std::to_string(c));
    lines.push_back("Conference " + std::to_string(c));
  }
  for (const char* file : {"HELLO", "NEWS", "GOODBYE"}) lines.push_back(file);
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace utility
