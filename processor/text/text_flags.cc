#include "processor/text/text_flags.h"

// RaiseFlag is inline: the text steps raise flags for most messages.
