// The conference table and the converters' readers: table records, CNAMES,
// CONFINFO and the command line.
#include <optional>
#include <string>
#include <vector>

#include "conftable/conference_entry.h"
#include "converters/converter_exit.h"
#include "converters/frame.h"
#include "converters/mkboard/cnames_reader.h"
#include "converters/mkboard/mkboard_identity.h"
#include "converters/mkdoor/confinfo_reader.h"
#include "converters/mkdoor/mkdoor_identity.h"
#include "converters/progress_line.h"
#include "converters/testing/fake_host.h"
#include "converters/testing/recording_progress.h"
#include "fuzz/readers.h"
#include "processor/core/core.h"
#include "processor/pointers/conference_lookup.h"
#include "processor/pointers/host_files.h"

namespace fuzz {

namespace {

using converters::testing::FakeHost;
using converters::testing::RecordingProgress;
using platform::FakeFileSystem;

// The length comes from the span, so NUL bytes in the input are kept and do not end the string.
std::string Text(Bytes bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void Require(bool rule, const std::string& what) {
  if (!rule) throw BrokenRule(what);
}

// The table a conversion left: one record per progress line, each whole.
void RequireTableMatchesProgress(FakeFileSystem& fs,
                                 const RecordingProgress& progress) {
  const std::string& table = fs.Bytes("VELTCONF");
  // The size is checked first, so the loop below steps over whole records: three progress lines
  // mean exactly 3 * kEntrySize bytes.
  Require(table.size() == progress.lines.size() * conftable::kEntrySize,
          "the table does not hold one record per conference shown");
  for (size_t at = 0; at < table.size(); at += conftable::kEntrySize)
    Require(table.compare(at + conftable::kEndMarkOffset, 3, "x\r\n") == 0,
            "a table record lacks its end mark");
}

Outcome Convert(converters::ConvertFunction convert, Bytes bytes) {
  // A new file system for each call, so a table left by an earlier input cannot satisfy the
  // checks.
  FakeFileSystem fs;
  fs.Put("SOURCE", Text(bytes));
  // The DLPATH.LST line of a well-aligned test CNAMES names this file.
  fs.Put("DLPATH.LST", "x");
  RecordingProgress progress;
  converters::ConverterExit e =
      converters::testing::RunConversion(convert, fs, "SOURCE", progress);
  Outcome o;
  o.exitCode = e.code;
  // A source refused before any progress line ends here, without a look at the table. One refused
  // after some lines goes on, and the table must then hold exactly the records shown.
  if (e.code == converters::kExitSource && progress.lines.empty()) {
    Require(e.message == converters::ExitMessage(e.code, "SOURCE"),
            "the source error does not name the source");
    return o;
  }
  RequireTableMatchesProgress(fs, progress);
  o.records = progress.lines.size();
  return o;
}

// Frame::Run up to the conversion, which does nothing.
void NoConversion(const converters::ConversionJob&) {}

// Returns the exit code the frame threw, or -1 when Run came back normally.
int RunFrame(const converters::ProgramIdentity& id,
             const std::vector<std::string>& args,
             const std::optional<std::string>& optionValue) {
  FakeHost fake;
  fake.files.Put("CNAMES", "x", 2);
  fake.files.Put("VELTCONF", "x", 1);
  fake.env.Set("CONFINFO", "CNAMES");
  // An option that is set but empty differs from one that is not set, which is why the value is
  // optional.
  if (optionValue) fake.env.Set(std::string(id.name), *optionValue);
  converters::Frame frame(id, fake.host, /*drawWindows=*/true);
  int code = -1;
  std::string message;
  try {
    frame.Run(args, NoConversion);
    // Reached only when Run did not throw, so the settings are those a conversion would start
    // with.
    const converters::RunSettings& s = frame.settings();
    // An empty destination (a quoted "" argument) is left to its creation
    // to refuse, with code 5.
    Require(!s.source.empty() &&
                s.source.size() <= converters::kMaxNameLength &&
                s.destination.size() <= converters::kMaxNameLength,
            "a conversion started with a name that cannot be");
  } catch (const converters::ConverterExit& e) {
    code = e.code;
    message = e.message;
  }
  // Finish is called on both paths and takes a real exit code, so the -1 of a normal return is
  // passed as kExitOk.
  frame.Finish(code < 0 ? converters::kExitOk : code, message);
  Require(code == -1 || code == converters::kExitOk ||
              code == converters::kExitSource ||
              code == converters::kExitDestination ||
              code == converters::kExitSwitch,
          "the command line ended with an unexpected exit code");
  return code;
}

}  // namespace

// Decodes each record twice, directly from the input and through the processor's own reader, and
// requires both to agree, so that the table's code and the processor cannot drift apart in how
// they read it.
void ConferenceTable(Bytes bytes) {
  FakeHost fake;
  fake.files.Put("VELTCONF", Text(bytes));
  velt::Core core(fake.host);
  velt::HostFiles files(core);
  velt::OpenConferenceTable(core, files, "VELTCONF", 0);
  int64_t count = conftable::ConferenceCount(bytes.size());
  for (int64_t k = 0; k < count; ++k) {
    conftable::EntryBytes rec;
    // Filled with spaces because the last record may be cut short: the copy below stops at the end
    // of the input and the missing bytes stay blank.
    rec.fill(' ');
    size_t at = static_cast<size_t>(k) * conftable::kEntrySize;
    for (size_t i = 0; i < rec.size() && at + i < bytes.size(); ++i)
      rec[i] = bytes[at + i];
    conftable::ConferenceEntry e = conftable::DecodeConferenceEntry(rec);
    conftable::EntryBytes again = conftable::EncodeConferenceEntry(e);
    // Compares from the start through the byte at kFlagsOffset; what follows the flags need not
    // survive the round trip.
    Require(std::equal(rec.begin(), rec.begin() + conftable::kFlagsOffset + 1,
                       again.begin()),
            "a conference record does not read back as written");
    // The text itself is not checked; the call exposes the formatting to entries made of arbitrary
    // bytes.
    converters::ProgressText(k, e);
    conftable::ConferenceEntry read =
        velt::ReadConference(files, static_cast<int>(k));
    Require(read.Name() == e.Name() && read.MsgBasePath() == e.MsgBasePath() &&
                read.ValueByte() == e.ValueByte() && read.Flags() == e.Flags(),
            "the processor reads a record other than the table holds");
  }
}

Outcome Cnames(Bytes bytes) {
  Outcome o = Convert(mkboard::ConvertCnames, bytes);
  // -1 is a conversion that ran to its end. Input bytes may also lead to a refused source or an
  // alignment error, but to no other code.
  Require(o.exitCode == -1 || o.exitCode == converters::kExitSource ||
              o.exitCode == converters::kExitAlignment,
          "CNAMES ended with an unexpected exit code");
  return o;
}

Outcome Confinfo(Bytes bytes) {
  Outcome o = Convert(mkdoor::ConvertConfinfo, bytes);
  size_t n = mkdoor::kConfinfoRecordSize;
  if (bytes.size() < n) {
    Require(o.exitCode == converters::kExitSource,
            "a CONFINFO shorter than one record was converted");
  } else {
    Require(o.exitCode == -1, "a CONFINFO of a whole record was refused");
    // Rounds up: with n bytes to a record, n + 1 bytes must give 2 records, as a partial last one
    // is converted too.
    Require(o.records == (bytes.size() + n - 1) / n,
            "CONFINFO records were lost or made up");
  }
  return o;
}

Outcome ConverterArguments(Bytes bytes) {
  std::string text = Text(bytes);
  std::optional<std::string> optionValue;
  // Text before the first newline becomes the option's value, and the rest is split at NUL bytes.
  // "A", newline, "B", NUL, NUL, "C" gives the option "A" and the arguments "B", "" and "C".
  if (size_t lf = text.find('\n'); lf != std::string::npos) {
    optionValue = text.substr(0, lf);
    text.erase(0, lf + 1);
  }
  std::vector<std::string> args;
  size_t start = 0;
  while (start < text.size()) {
    size_t nul = text.find('\0', start);
    // The last argument needs no NUL after it. If it has one, `start` reaches the size and no
    // empty argument is added.
    if (nul == std::string::npos) nul = text.size();
    args.push_back(text.substr(start, nul - start));
    start = nul + 1;
  }
  Outcome o;
  o.exitCode = RunFrame(mkboard::kIdentity, args, optionValue);
  // The second program gets the same input for the checks inside RunFrame; its exit code is not
  // reported.
  RunFrame(mkdoor::kIdentity, args, optionValue);
  return o;
}

}  // namespace fuzz
