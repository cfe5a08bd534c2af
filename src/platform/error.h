#pragma once
// The error value every fallible step gives back: `message`, the exact line
// the user reads. No caller branches on an error; each step's outcome type
// says what can happen (an exit status, a signal, a start failure) where a
// caller must tell cases apart. Nothing here prints: only main shows an
// error and picks the exit status.

#include <string>
#include <string_view>

namespace gitmsg {

struct Error {
  std::string message;
};

// The C library's untranslated description of errno with its first letter
// lowered where that starts an ordinary word ("no such file or directory",
// but "RFS specific error"); "errno N" where the library has none. On
// Windows `errnum` is the system's error code (GetLastError) and the reason
// is its own US English text (FormatMessageW) without the line end, or
// "error N" where it has none.
std::string SystemReason(int errnum);

// The same for a signal ("killed", "I/O possible"); "signal N" where the
// library has none, as for real-time signals.
std::string SignalReason(int signal_number);

// The system's own code for running out of memory (ENOMEM on POSIX,
// ERROR_NOT_ENOUGH_MEMORY on Windows), for SystemReason.
extern const int kOutOfMemoryCode;

// "<operation>: cannot allocate memory".
Error NoMemory(std::string_view operation);

}  // namespace gitmsg
