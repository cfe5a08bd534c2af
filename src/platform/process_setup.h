#pragma once
// What the process puts right before it reads or writes anything, and the
// words of its command line.

#include <string>
#include <vector>

namespace gitmsg {

// Opens /dev/null on each standard descriptor that was closed at start, so
// that no file opened later (the message file, say) lands on standard
// output. Ignores SIGPIPE: a reader that has gone makes writes fail, which
// are ignored, and must not end the run while the message is on its way to
// git. Gives SIGCHLD its default action, since an inherited "ignore" would
// have the kernel reap git before its end is known.
void PrepareProcess();

// The command line's words in UTF-8, the program's name as it was called
// first: `argv` itself on POSIX; on Windows the wide command line, since
// main's narrow one is in the local code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace gitmsg
