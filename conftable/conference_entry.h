// One record of the conference table: record k of the file describes local
// conference k. The mail processor reads it; the two converters write it.
//
//   offset  width  field
//   ------  -----  ------------------------------------------------------
//        0     12  Name         conference name, blank-padded, no terminator
//       12     30  MsgBasePath  message base file name, blank-padded, after
//                               the component rule (ApplyComponentRule)
//       42      1  ValueByte    a number 0-255 copied from the source
//       43      1  Flags        bit 0 kFlagEcho, bit 1 kFlagNews, rest 0
//       44     33  filler       blanks
//       77      1  end mark     "x"
//       78      2  line end     CR LF
//
// Bytes 42 and 43 may hold any value, CR and LF included, so the file is
// always read as fixed 80-byte records and never split at line ends. The
// layout is stored on disk by every board and must never change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace conftable {

inline constexpr size_t kEntrySize = 80;
inline constexpr size_t kNameOffset = 0;
inline constexpr size_t kNameWidth = 12;
inline constexpr size_t kPathOffset = 12;
inline constexpr size_t kPathWidth = 30;
inline constexpr size_t kValueOffset = 42;
inline constexpr size_t kFlagsOffset = 43;
inline constexpr size_t kEndMarkOffset = 77;

inline constexpr uint8_t kFlagEcho = 0x01;
inline constexpr uint8_t kFlagNews = 0x02;

using EntryBytes = std::array<uint8_t, kEntrySize>;
static_assert(sizeof(EntryBytes) == 80, "a conference record is 80 bytes");
static_assert(kEndMarkOffset + 3 == kEntrySize);

// The decoded fields. Name and MsgBasePath always hold exactly 12 and 30
// characters (blank-padded); the setters cut or pad what they are given.
class ConferenceEntry {
 public:
  ConferenceEntry();

  const std::string& Name() const { return name_; }
  const std::string& MsgBasePath() const { return path_; }
  // MsgBasePath without leading and trailing blanks: the message base file
  // name as the mail processor uses it.
  std::string TrimmedPath() const;
  uint8_t ValueByte() const { return value_; }
  uint8_t Flags() const { return flags_; }
  bool Echo() const { return (flags_ & kFlagEcho) != 0; }
  bool News() const { return (flags_ & kFlagNews) != 0; }

  void SetName(std::string_view name);
  // Stores the path as given (cut or padded to 30); the component rule is
  // the writer's business (see BuildConferenceEntry).
  void SetMsgBasePath(std::string_view path);
  void SetValueByte(uint8_t value) { value_ = value; }
  void SetFlags(uint8_t flags) { flags_ = flags; }

 private:
  std::string name_;
  std::string path_;
  uint8_t value_ = 0;
  uint8_t flags_ = 0;
};

// The 80 record bytes: fields, blank filler, "x", CR, LF.
EntryBytes EncodeConferenceEntry(const ConferenceEntry& entry);

// The fields of one record. Filler and end mark are not checked: the mail
// processor never uses them, and a damaged one must not hide a conference.
ConferenceEntry DecodeConferenceEntry(std::span<const uint8_t, kEntrySize> rec);

// The component rule for the 30-byte MsgBasePath field, so that every path
// component fits the board's 8-character DOS names: scanning from the first
// character up to the first blank, a character more than 8 positions after
// the last "\" or "/" seen (or after position 0 before any) becomes a blank
// in place. C:\PCB\CONFERENCE\MSGS becomes C:\PCB\CONFEREN, two blanks, \MSGS.
std::string ApplyComponentRule(std::string_view field);

// What a converter builds from one source conference: the name and path cut
// to their fields (the path then put through the component rule), the value
// byte and the two flags.
ConferenceEntry BuildConferenceEntry(std::string_view name,
                                     std::string_view path, uint8_t value,
                                     bool echo, bool news);

// Number of conferences in a table file of `length` bytes: length / 80,
// rounded to the nearest whole number with halves to the even neighbour.
// A last partial record that rounds up reads short; the caller's reads
// must cope with that.
int64_t ConferenceCount(uint64_t length);

}  // namespace conftable
