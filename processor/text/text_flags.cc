#include "processor/text/text_flags.h"

namespace velt {

void RaiseFlag(TextFlags& flags, TextFlag flag) {
  if (flags.empty() || !(flags.back() == flag)) flags.push_back(flag);
}

}  // namespace velt
