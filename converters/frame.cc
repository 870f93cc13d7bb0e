/*
 * Carries one converter run from the command line to its exit code. RunConverter builds the host
 * and a Frame, and Run settles the arguments, checks the dates, opens the windows if wanted and
 * hands the source reader a job whose progress calls come back to the same Frame. An early end
 * travels as a ConverterExit, which RunConverter catches, so both ways out meet in Finish. Finish
 * has to come last, because it closes the screen before it writes the collected notes.
 */
#include "converters/frame.h"

#include "converters/converter_exit.h"
#include "converters/date_check.h"
#include "converters/progress_line.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "platform/real_host.h"

namespace converters {

Frame::Frame(const ProgramIdentity& id, platform::Host& host, bool drawWindows)
    : id_(id), host_(host), drawWindows_(drawWindows) {}

Frame::~Frame() = default;

void Frame::Run(const std::vector<std::string>& args, ConvertFunction convert) {
  // Our display is never a CGA, so switch c never applies.
  settings_ = ProcessArguments(id_, args, host_.env.Get(std::string(id_.name)),
                               /*cgaDisplay=*/false, host_.streams);
  // Up to here screen_ is null, so an exit thrown by the arguments or the date check leaves Finish
  // no window to close.
  CheckDates(id_, settings_, host_.files, host_.env, host_.streams);
  if (drawWindows_) {
    screen_ =
        std::make_unique<ConverterScreen>(host_.screen, settings_.monochrome);
    // screen_ is already set when Open is called, so an exit thrown from here on still finds it in
    // Finish.
    screen_->Open(id_, settings_.source, settings_.destination);
  }
  convert(ConversionJob{host_.files, settings_.source, settings_.destination,
                        *this});
}

void Frame::ShowProgress(int64_t counter,
                         const conftable::ConferenceEntry& entry) {
  if (screen_) {
    screen_->ShowProgress(counter, entry);
    return;
  }
  host_.screen.Write(ProgressText(counter, entry) + "\n");
  host_.screen.Flush();
}

void Frame::NoteUnmappedDrive(char driveLetter, const std::string& dosName) {
  notes_ += platform::UnmappedDriveText(driveLetter,
                                        platform::HarmlessText(dosName)) +
            "\n";
}

int Frame::Finish(int code, std::string_view message) {
  if (screen_) {
    screen_->Close();
    screen_.reset();
  }
  if (!notes_.empty()) host_.streams.Err(notes_);
  // With code 4, for example, MKBOARD ends with a bell and "MKBOARD ERRORLEVEL==4:  Error
  // accessing conference file [CNAMES]". The notes above are written even for a normal end.
  if (code != kExitOk)
    host_.streams.Err("\a" + std::string(id_.name) +
                      " ERRORLEVEL==" + std::to_string(code) + ":  " +
                      std::string(message) + "\n");
  return code;
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

int RunConverter(const ProgramIdentity& id, ConvertFunction convert, int argc,
                 char** argv) {
  platform::RealHost real;
  platform::Host host = real.host();
  // Windows only on a terminal; otherwise progress comes as plain lines.
  Frame frame(
      id, host,
      real.screen().mode() == platform::TerminalScreen::Mode::kTerminal);
  // The handler keeps a reference to frame, which is destroyed before real, so no drive name may
  // be looked up once frame is gone.
  real.files().OnUnmappedDrive([&frame](char letter, const std::string& name) {
    frame.NoteUnmappedDrive(letter, name);
  });
  int code = kExitOk;
  std::string message;
  try {
    frame.Run(ArgumentsOf(argc, argv), convert);
  } catch (const ConverterExit& e) {
    code = e.code;
    message = e.message;
  }
  return frame.Finish(code, message);
}

}  // namespace converters
