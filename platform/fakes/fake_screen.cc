/*
 * Joins the recorded texts; empty ones at the start leave no bar.
 */
#include "platform/fakes/fake_screen.h"

namespace platform {

std::string FakeScreen::History() const {
  std::string s;
  for (const Put& p : puts_) {
    if (!s.empty()) s += '|';
    s += p.text;
  }
  return s;
}

}  // namespace platform
