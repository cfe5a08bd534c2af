#include "platform/controlling_terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace gitmsg {
namespace {

bool Duplicate(int from, int to) {
  for (;;) {
    if (dup2(from, to) == to) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

bool UseControllingTerminal() {
  // O_NOCTTY: a process without a controlling terminal gets ENXIO here
  // rather than a terminal it happens to open. Close-on-exec, so that no
  // child inherits it beyond the standard descriptors.
  int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return false;
  // dup2 leaves 0 and 1 inheritable, as standard descriptors always are;
  // git's children get /dev/null as input from us anyway.
  bool placed = Duplicate(terminal, STDIN_FILENO) && Duplicate(terminal, STDOUT_FILENO);
  // Outcome ignored on purpose: the copies on 0 and 1 are what is used.
  (void)close(terminal);
  return placed;
}

}  // namespace gitmsg
