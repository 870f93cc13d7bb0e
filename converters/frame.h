// The run both converters share: arguments, date check, screen, conversion,
// and the exit step. Each program's main is RunConverter with its identity
// and its source reader; tests drive a Frame on a host of fakes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "conftable/conference_entry.h"
#include "converters/arguments.h"
#include "converters/converter_screen.h"
#include "converters/program_identity.h"
#include "platform/host.h"

namespace converters {

// What a source reader reports to: one call per record, just before the
// record is written.
class Progress {
 public:
  virtual ~Progress() = default;
  virtual void ShowProgress(int64_t counter,
                            const conftable::ConferenceEntry& entry) = 0;
};

// What a source reader gets: names already upper case, the file system to
// open them through, and where to show progress. Errors go to Fail.
struct ConversionJob {
  platform::FileSystem& files;
  std::string source;
  std::string destination;
  Progress& progress;
};

using ConvertFunction = void (*)(const ConversionJob& job);

class Frame : private Progress {
 public:
  // `drawWindows` is false when standard output is not a terminal: then no
  // window is drawn and each progress line is a plain line of the screen's
  // transcript.
  Frame(const ProgramIdentity& id, platform::Host& host, bool drawWindows);
  ~Frame() override;

  // Everything up to a normal end; every other ending throws ConverterExit.
  void Run(const std::vector<std::string>& args, ConvertFunction convert);

  // The exit step common to every ending: windows closed and the cursor
  // restored if the screen was set up (on a terminal, its alternate screen
  // left), the notes and then the message for a code other than 0 on
  // standard error. Returns `code`.
  int Finish(int code, std::string_view message);

  // A name needed the unset DOSDRIVE_x variable of `driveLetter`: the exit
  // step says which variable to set (once per letter, as the file system
  // reports it).
  void NoteUnmappedDrive(char driveLetter, const std::string& dosName);

  const RunSettings& settings() const { return settings_; }

 private:
  void ShowProgress(int64_t counter,
                    const conftable::ConferenceEntry& entry) override;

  const ProgramIdentity& id_;
  platform::Host& host_;
  bool drawWindows_;
  RunSettings settings_;
  std::unique_ptr<ConverterScreen> screen_;
  // Lines for standard error, written after the windows are gone.
  std::string notes_;
};

// The command-line words after the program name.
std::vector<std::string> ArgumentsOf(int argc, char** argv);

// A whole converter run on the real host: windows only on a terminal,
// every ending through the exit step. Returns the exit code.
int RunConverter(const ProgramIdentity& id, ConvertFunction convert, int argc,
                 char** argv);

}  // namespace converters
