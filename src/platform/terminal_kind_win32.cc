#include "platform/terminal_kind.h"

namespace gitmsg {

// The console is never edited on (platform/terminal.h).
bool TerminalRewraps() { return true; }

}  // namespace gitmsg
