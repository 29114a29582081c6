// The command line's name for the terminal-safe text of platform/services/TerminalText.h, which
// the window shares.
#pragma once

#include "platform/services/TerminalText.h"

namespace haulroad::app {

using haulroad::kMaxProblems;
using haulroad::printable;
using haulroad::printProblems;

}  // namespace haulroad::app
