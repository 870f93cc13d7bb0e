/*
 * Turns a conference record into its 80 bytes and back, and builds new records from source data.
 * Only BuildConferenceEntry applies the component rule; decoding takes the path as stored. Name
 * and path keep their full field widths from the constructor on, since both setters pad or cut.
 */
#include "conftable/conference_entry.h"

#include "common/fields.h"
#include "common/numbers.h"

namespace conftable {

ConferenceEntry::ConferenceEntry()
    : name_(kNameWidth, ' '), path_(kPathWidth, ' ') {}

std::string ConferenceEntry::TrimmedPath() const { return common::Trim(path_); }

void ConferenceEntry::SetName(std::string_view name) {
  name_ = common::PadRight(name, kNameWidth);
}

void ConferenceEntry::SetMsgBasePath(std::string_view path) {
  path_ = common::PadRight(path, kPathWidth);
}

EntryBytes EncodeConferenceEntry(const ConferenceEntry& entry) {
  EntryBytes rec;
  // Blanks go in first, so the filler at bytes 44 to 76 needs no step of its own.
  rec.fill(' ');
  common::PutField(rec, kNameOffset, kNameWidth, entry.Name());
  common::PutField(rec, kPathOffset, kPathWidth, entry.MsgBasePath());
  rec[kValueOffset] = entry.ValueByte();
  rec[kFlagsOffset] = entry.Flags();
  rec[kEndMarkOffset] = 'x';
  rec[kEndMarkOffset + 1] = '\r';
  rec[kEndMarkOffset + 2] = '\n';
  return rec;
}

ConferenceEntry DecodeConferenceEntry(
    std::span<const uint8_t, kEntrySize> rec) {
  ConferenceEntry entry;
  entry.SetName(common::GetField(rec, kNameOffset, kNameWidth));
  entry.SetMsgBasePath(common::GetField(rec, kPathOffset, kPathWidth));
  entry.SetValueByte(rec[kValueOffset]);
  entry.SetFlags(rec[kFlagsOffset]);
  return entry;
}

std::string ApplyComponentRule(std::string_view field) {
  std::string out(field);
  size_t separator = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    // Only a blank that was there before the scan ends it; the blanks it
    // puts in itself lie behind the scan position.
    if (out[i] == ' ') break;
    if (out[i] == '\\' || out[i] == '/') separator = i;
    // The separator is updated just above, so a "\" or "/" is itself never blanked. In
    // C:\PCB\CONFERENCE\MSGS the separator at 6 keeps 7 to 14, blanks 15 and 16, and the one at 17
    // starts a new component.
    if (i > separator + 8) out[i] = ' ';
  }
  return out;
}

ConferenceEntry BuildConferenceEntry(std::string_view name,
                                     std::string_view path, uint8_t value,
                                     bool echo, bool news) {
  ConferenceEntry entry;
  entry.SetName(name);
  entry.SetMsgBasePath(ApplyComponentRule(common::PadRight(path, kPathWidth)));
  entry.SetValueByte(value);
  entry.SetFlags(
      static_cast<uint8_t>((echo ? kFlagEcho : 0) | (news ? kFlagNews : 0)));
  return entry;
}

int64_t ConferenceCount(uint64_t length) {
  // Dividing in double keeps the half: 120 bytes give 1.5 and so 2, where integer division would
  // give 1.
  return common::RoundHalfEven(static_cast<double>(length) /
                               static_cast<double>(kEntrySize));
}

}  // namespace conftable
