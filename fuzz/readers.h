// Every reader of outside bytes behind one function taking those bytes, run
// on a host made of fakes: files held in memory, a clock that moves only
// when the code waits, no key pressed and no command ever run. The fuzz
// targets and the damaged-input test both call these.
//
// Each function also checks what must hold whatever the bytes (a record
// that reads back the same, a table as long as the conferences shown, a
// run that ends with a message in ERROR.LOG) and throws BrokenRule when it
// does not, so that a fuzzer reports it like a crash and a test fails
// naming the rule.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace fuzz {

using Bytes = std::span<const uint8_t>;

struct BrokenRule : std::logic_error {
  using std::logic_error::logic_error;
};

// How a run of a reader ended.
struct Outcome {
  // The mail processor: the run went on to its end, or RunEnd stopped it.
  bool runEnded = false;
  // The converters: -1 for a normal end, otherwise the exit code.
  int exitCode = -1;
  // The converters: the records written to the table.
  size_t records = 0;
};

// The host configuration file (.\MYHUB.CFG) read by ReadHostConfiguration
// for a board of 10 conferences, then again for a board of none. A run it
// ends has logged why.
Outcome HostConfiguration(Bytes bytes);

// velt's command tail, run by RunVelt on a small board whose KESTREL.CFG
// serves every host: every command is carried out (TOP and SET move
// pointers; EXPORT and IMPORT run their sequence to the logs).
Outcome VeltCommandLine(Bytes bytes);

// A conference table: every 80-byte record (a last partial one blank-
// filled) decoded and encoded again, its fields unchanged.
void ConferenceTable(Bytes bytes);

// A CNAMES file converted by mkboard's reader: exit code 4, 6 or a normal
// end, with one table record per conference shown.
Outcome Cnames(Bytes bytes);

// A CONFINFO file converted by mkdoor's reader: exit code 4 for a file
// shorter than one record, otherwise one table record per started record.
Outcome Confinfo(Bytes bytes);

// A converter command line: the bytes up to the first line feed are the
// option variable's value (when there is a line feed), the rest the
// arguments, separated by NUL bytes. Help (0) or an unknown switch (8), or
// names of at most 79 characters.
Outcome ConverterArguments(Bytes bytes);

// A host's pointer file, in either form, set up by OpenHostState for a
// board of four conferences and checked against its message bases; every
// record is then read, and each 40-byte piece and each line of the bytes
// also decoded on its own.
Outcome PointerFile(Bytes bytes);

// A message base: byte 0 gives the number of entries of its index, the
// rest are the base's own bytes. Every record is decoded as a base header,
// a message header and index entries, each encoded again unchanged; then
// the range is read and one message appended without and one with the
// lock protocol. The first append repairs the base first (see
// base_repair.h); measured against the base so repaired, an append refused
// leaves the index and the messages untouched (and the header's numbers;
// only the lock protocol writes the lock field); one accepted is numbered
// from 1 up, goes to the end of the base, and its number is the header's
// new highest and what the index entry points at; the index never grows.
Outcome MessageBase(Bytes bytes);

// A message base and its index for the base checker: byte 0 gives the
// number n of index entries, the next 4n bytes are the index, the rest the
// base. The walk covers the base message after message without gaps or
// overlaps, every finding has a text, and a base found whole stays whole
// when our writer appends a message to it. The repair of an unfinished
// append's traces cuts only the ends of the files, never a killed message
// nor a whole one the highest number counts, finds nothing to do in a base
// found whole, and nothing more to do once carried out.
void CheckedBase(Bytes bytes);

// A QWK message file walked from block 2 on: the messages follow each
// other without gaps, each of at least one block, only the last one cut
// short.
void QwkMessageFile(Bytes bytes);

// A mail packet's CONTROL.DAT read for its conference names: no more
// names than pairs of lines after the eleventh, none negative, none
// holding a line end.
void ControlDat(Bytes bytes);

// A mail packet's MESSAGES.DAT walked as the import walks it: the
// messages follow each other from record 2 without gaps up to the end
// record, each inside the file with its text records, only the last one
// damaged, and the walk ends.
void PacketFile(Bytes bytes);

// An export of conference 0 of the board (see memory_board.h) from a
// message base and index given as CheckedBase takes them, every pointer
// at 0: the run ends, with a line in ERROR.LOG when it ends early, and
// only the pointers of the exchanged conferences may move.
Outcome ExportedBase(Bytes bytes);

// A mail packet's MESSAGES.DAT imported by ImportPacket into the board,
// host conference 1 going to conference 0 and 3 to 2, their bases empty
// and every pointer at 0: the import returns, or ends the run with a
// line in ERROR.LOG; every base stays whole, holding no more messages than
// the packet's whole ones (`records` counts those stored); a packet kept
// for a damaged message has its line in ERROR.LOG (`exitCode` is 1 when
// the packet is kept, -1 otherwise).
Outcome ImportedPacket(Bytes bytes);

// MSGCOUNT.BIN as read by the run; the count the bytes hold.
int32_t LifetimeCounter(Bytes bytes);

// PCBoard's node status file as node 2 finds it: the other nodes' records
// give FAST or SLOW (returned), then node 2's record is written (created
// when the file is shorter) with its byte 1 kept and every other byte
// unchanged.
int NodeStatusFile(Bytes bytes);

// A DOS name mapped in a small directory tree made once under the system's
// temporary directory (drive C: is its root), in each of the three uses.
void DosName(Bytes bytes);

// The text steps, each on any bytes; the table and blocks they fill are
// checked for their bounds.
// A message's raw text split into lines: byte 0's bit 0 is the ANSI
// permission, the rest the text. 1 to 149 lines of at most 79 characters,
// the last not empty, none holding a line end or a control character the
// step replaces (nor ESC without the permission).
void SplitStep(Bytes bytes);

// The tag-line step: byte 0 the switches (bit 0 noTag, 1 forceTag, 2
// fixZkTags with a test key, 3 raw lines, 4 ANSI), byte 1 the tag mark
// byte, then T up to the first 0xE3 (cut to 79) and the message: split by
// the split step, or with bit 3 cut at line feeds into up to 152 lines of
// any length. Split lines stay 1 to 152 lines of at most 82 characters;
// the mark becomes "*" or stays; the origin counter moves by one at most.
void TagStep(Bytes bytes);

// The pack step: byte 0 the blocks given (mod 151), byte 1 the line count
// (signed, doubled: also below 0 and past the table), then the lines cut
// at line feeds. The table is left unchanged, no block past the room is
// touched, every block filled is 128 long and they hold the lines.
void PackStep(Bytes bytes);

// A message file of velt-mkbase: every message read is one the bases would
// keep as written, and every problem names a line of the file.
void MessageList(Bytes bytes);

}  // namespace fuzz
