#pragma once
// A pipe whose two ends are both close-on-exec, so that a child started
// later holds only the copies it is given on purpose.

namespace gitmsg {

// Opens the pipe into `fds` (read end, then write end); gives back 0, or
// the errno value that stopped it, with nothing left open.
int OpenPipeCloseOnExec(int fds[2]);

}  // namespace gitmsg
