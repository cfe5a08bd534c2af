#pragma once
// Reaching the person at the terminal when the standard streams lead
// elsewhere. git runs its hooks with standard input on /dev/null and
// standard output sent to its standard error, yet the person who typed
// `git commit` sits at the terminal that git was started on: the process's
// controlling terminal, /dev/tty (on Windows the console, CONIN$ and
// CONOUT$).

namespace gitmsg {

// Opens the controlling terminal and puts it on standard input and output,
// so that everything that reads answers, edits them or prints questions
// works on it as on a terminal the tool was started on. Standard error
// stays where it was. False, changing nothing, when the process has no
// controlling terminal: started by an IDE's commit dialog, by CI or cron,
// or in a session of its own.
bool UseControllingTerminal();

}  // namespace gitmsg
