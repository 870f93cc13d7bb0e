/*
 * Turns a routing mark into a fixed column, colour and text and prints it through the console on
 * the row the cursor is already on, so the message's line has to be open there first.
 */
#include "processor/routing/routing_marks.h"

#include <string_view>

#include "processor/core/colours.h"
#include "processor/core/console.h"

namespace velt {

namespace {

struct MarkLook {
  int column;
  int colour;
  std::string_view text;
};

MarkLook LookOf(RoutingMark mark) {
  switch (mark) {
    case RoutingMark::kMadeSysop:
      return {17, kYellow + kBlink, "\xF7"};
    case RoutingMark::kDuplicate:
      return {17, kBrightWhite + kBlink, "DUP!"};
    case RoutingMark::kTrashCanned:
      return {11, kYellow + kBlink, "TCANNED!"};
    case RoutingMark::kSendToMain:
      return {11, kYellow + kBlink, "Send to MAIN!"};
    case RoutingMark::kSendToNetNews:
      return {10, kYellow + kBlink, "Send to NETNEWS!"};
  }
  // Reached only by a value outside the enumeration; its empty text leaves nothing to print.
  return {1, kLightGrey, ""};
}

}  // namespace

void ShowRoutingMark(Console& console, RoutingMark mark) {
  MarkLook look = LookOf(mark);
  console.ShowAt(look.column, look.colour, look.text);
}

}  // namespace velt
