#pragma once
// The error value every fallible step gives back. `message` is the exact line
// the user reads; `kind` exists only for the rare caller that must branch.
// Nothing here prints: only main shows an error and picks the exit status.

#include <string>

namespace gitmsg {

enum class ErrorKind {
  kInputEnded,   // standard input ended before a required answer
  kTempFile,     // the message file could not be created or written
  kGitNotFound,  // no usable git along PATH
  kGitStart,     // git was found but could not be started
  kGitSignal,    // git was ended by a signal
};

struct Error {
  ErrorKind kind;
  std::string message;
};

// The system's reason for errno in lower case ("no such file or directory"),
// the same in every locale.
std::string SystemReason(int errnum);

// The name of a signal in lower case ("killed", "segmentation fault").
std::string SignalReason(int signal_number);

}  // namespace gitmsg
