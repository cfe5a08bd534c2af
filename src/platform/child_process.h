#pragma once
// Finding a program along PATH and running it to the end with its output
// captured.
//
// The lookup is resolved before anything starts, by the system's rules
// (text/path_search.h): along PATH on POSIX, along PATH with PATHEXT on
// Windows. Run gives the child /dev/null as standard input and one pipe as
// both standard output and standard error, so the order of its writes
// survives (or the pipe for one of them, with the other on /dev/null); it
// reads that pipe to its end, then waits for the child. The child starts
// with the default action for every signal and an empty signal mask,
// whatever this process ignores.
//
// On Windows the child is started with CreateProcessW and a command line
// quoted for CommandLineToArgvW (text/windows_command_line.h), with NUL for
// /dev/null; it inherits only those handles, and its exit code is passed
// on whole. Windows ends no process by a signal. The child runs in a job
// that ends it, and whatever it started, if this process ends first.

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "text/path_search.h"

namespace gitmsg {

// Exists, is not a directory, and the effective user may execute it.
bool IsExecutableFile(const std::string& path);

// `name` along this process's PATH, by the system's rules and
// IsExecutableFile.
std::variant<std::string, LookupFailure> FindProgram(std::string_view name);

// How a line for the user names the search path: "$PATH" on POSIX,
// "%PATH%" on Windows.
extern const std::string_view kSearchPathName;

struct Exited {
  int status;
};
struct Signaled {
  int signal_number;
  bool core_dumped;
};
struct StartFailed {
  int errnum;
};

struct ChildResult {
  std::variant<Exited, Signaled, StartFailed> end;
  std::string output;  // what was captured, in the order written
  // Memory ran out while the output grew: it was read to its end all the
  // same and dropped, and `output` is empty.
  bool output_lost = false;
};

// Where the child's standard error goes.
enum class ErrorStream {
  kCaptured,   // into the same pipe as standard output
  kDiscarded,  // to /dev/null
  kAlone,      // into the pipe, with standard output sent to /dev/null
};

// Runs `program` with `argv` (argv[0] included) in this process's directory
// and environment.
ChildResult RunCapturingOutput(const std::string& program,
                               const std::vector<std::string>& argv,
                               ErrorStream error_stream = ErrorStream::kCaptured);

// Reads a child's output to its end with `read_piece` (bytes read into the
// buffer, 0 at the end), keeping it in `output`. Where memory runs out, what
// was kept is let go and the rest is read and dropped, so that the child is
// never left blocked on a full pipe; gives back false then. Each system's
// file reads its own pipe with it.
bool ReadToEnd(const std::function<size_t(char*, size_t)>& read_piece, std::string& output);

}  // namespace gitmsg
