#include "processor/import/message_window.h"

#include "processor/core/colours.h"
#include "processor/core/core.h"
#include "processor/core/screen_layout.h"
#include "processor/import/import_lines.h"

namespace velt {

namespace {

// Columns 2 to 79: the window's sides are at 1 and 80.
constexpr size_t kWindowWidth = 78;

}  // namespace

void ShowWindowLine(Core& core, int colour, std::string_view text) {
  Console& c = core.console;
  c.Locate(core.screenRows - 1, 2);
  c.Colors(colour, kBlue);
  c.Print(ScreenLineText(text.substr(0, kWindowWidth)));
  WindowNewLine(core);
}

}  // namespace velt
