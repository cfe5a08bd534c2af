#include "platform/terminal_kind.h"

#include <stdlib.h>
#include <string.h>

#include <initializer_list>

namespace gitmsg {

bool TerminalRewraps() {
  const char* term = getenv("TERM");
  if (term == nullptr) return true;
  // Set by terminals that re-wrap, and by tmux, which may run inside one
  // that does not: what is drawn on is theirs.
  for (const char* name : {"TMUX", "STY", "VTE_VERSION", "KITTY_WINDOW_ID", "ALACRITTY_WINDOW_ID",
                           "KONSOLE_VERSION", "WEZTERM_PANE", "TERM_PROGRAM"}) {
    if (getenv(name) != nullptr) return true;
  }
  if (strcmp(term, "st") == 0 || strncmp(term, "st-", 3) == 0) return false;
  if (getenv("MLTERM") != nullptr) return false;
  return !(getenv("XTERM_VERSION") != nullptr && strncmp(term, "xterm", 5) == 0 &&
           strcmp(term, "xterm-kitty") != 0);
}

}  // namespace gitmsg
