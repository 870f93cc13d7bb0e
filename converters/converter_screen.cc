/*
 * Draws the three windows through the window kit and gives the terminal back at the end. The
 * constructor notes the cursor position that Close later uses, and Open has to run before
 * ShowProgress because it stores the progress window's handle.
 */
#include "converters/converter_screen.h"

#include <algorithm>

#include "converters/converter_exit.h"
#include "converters/progress_line.h"

namespace converters {

ConverterScreen::ConverterScreen(platform::Screen& screen, bool monochrome)
    : screen_(screen),
      kit_(screen, monochrome),
      startRow_(screen.Row()),
      startCol_(screen.Col()) {}

int ConverterScreen::OpenWindow(int top, int bottom, uint8_t border,
                                uint8_t interior) {
  int handle = kit_.Open(top, 0, bottom, kit_.columns() - 1, kSingleLineBox,
                         border, interior);
  if (handle < 0) Fail(kExitWindow, KitErrorText(kit_.lastError()));
  return handle;
}

void ConverterScreen::Open(const ProgramIdentity& id, const std::string& source,
                           const std::string& destination) {
  // On a terminal the windows stand on its alternate screen, so that the
  // exit step gives back what the terminal showed before the run.
  screen_.SetAlternateScreen(true);
  screen_.SetCursorVisible(false);
  int rows = kit_.rows();

  OpenWindow(0, 4, 0x19, 0x1F);
  kit_.Centre(0, 0x1E, id.title);
  kit_.PrintAt(0, 1, 0x1F, id.name);
  // With 80 columns and "1.00c" this is 80 - 5 - 3 = 72, counted inside the border, which leaves
  // one blank before the right edge.
  kit_.PrintAt(0, kit_.columns() - static_cast<int>(id.version.size()) - 3,
               0x1F, id.version);

  progress_ = OpenWindow(5, rows - 5, 0x71, 0x70);

  OpenWindow(rows - 4, rows - 1, 0x4C, 0x4F);
  // These pairs move the attribute down and up by one, so a name stands in 0x4E between 0x4F text.
  const std::string lower{kEsc, '-'}, raise{kEsc, '+'};
  kit_.Print("  Source:" + lower + " " + source + " " + raise + " \n" +
             "  Destin:" + lower + " " + destination + " " + raise + " ");
  screen_.Flush();
}

void ConverterScreen::ShowProgress(int64_t counter,
                                   const conftable::ConferenceEntry& e) {
  // Open leaves the files window as the last one opened, so the progress window must be selected
  // before printing.
  kit_.Activate(progress_);
  kit_.Print(ProgressPrint(counter, e));
  screen_.Flush();
}

void ConverterScreen::Close() {
  kit_.CloseAll();
  screen_.SetCursorVisible(true);
  screen_.MoveTo(std::max(startRow_ - 1, 1), startCol_);
  screen_.SetAlternateScreen(false);
  screen_.Flush();
}

}  // namespace converters
