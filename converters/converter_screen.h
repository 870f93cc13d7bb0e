// The converters' screen: a header window with title, name and version, a
// progress window that scrolls one line per record, and a files window
// naming source and destination.
//
// Rows (counted from 0, R = the kit's rows):
//   header    0 .. 4      border 0x19, interior 0x1F, title 0x1E
//   progress  5 .. R-5    border 0x71, interior 0x70
//   files     R-4 .. R-1  border 0x4C, interior 0x4F, names 0x4E
// With 25 rows: header 0-4, progress 5-20, files 21-24, which are rows
// 1-5, 6-21 and 22-25 of the platform screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "conftable/conference_entry.h"
#include "converters/program_identity.h"
#include "converters/window_kit.h"
#include "platform/screen.h"

namespace converters {

class ConverterScreen {
 public:
  ConverterScreen(platform::Screen& screen, bool monochrome);

  // Enters the alternate screen (on a terminal), hides the cursor and opens
  // the three windows. A window that cannot be opened ends the run with
  // code 1 and the kit's text.
  void Open(const ProgramIdentity& id, const std::string& source,
            const std::string& destination);

  void ShowProgress(int64_t counter, const conftable::ConferenceEntry& e);

  // Closes the windows (restoring the screen), shows the cursor and leaves
  // it in its starting column, one row above its starting row, then leaves
  // the alternate screen: the terminal shows what it showed before the run,
  // with its cursor where it was.
  void Close();

 private:
  int OpenWindow(int top, int bottom, uint8_t border, uint8_t interior);

  platform::Screen& screen_;
  WindowKit kit_;
  int startRow_;
  int startCol_;
  int progress_ = -1;
};

}  // namespace converters
