#pragma once
// Finding a program along PATH and running it to the end with its output
// captured.
//
// The lookup is resolved before anything starts. Run gives the child
// /dev/null as standard input and one pipe as both standard output and
// standard error, so the order of its writes survives (or the pipe as
// standard output alone, with standard error on /dev/null); it reads that
// pipe to its end, then waits for the child. The child starts with the
// default action for every signal and an empty signal mask, whatever this
// process ignores.
//
// On Windows the program is found along PATH with PATHEXT (see
// windows_path_search.h), started with CreateProcessW and a command line
// quoted for CommandLineToArgvW (windows_command_line.h), with NUL for
// /dev/null; it inherits only those handles, and its exit code is passed
// on whole. Windows ends no process by a signal.

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gitmsg {

enum class LookupFailure {
  kNotFound,  // no entry of PATH holds an executable of that name
  kRelative,  // the first one found came from an empty or relative entry
};

// The first `<entry>/<name>` along `path_list` (split at ":", an empty entry
// meaning ".") for which `is_executable` holds. A relative result is refused
// rather than skipped: running a program picked from the current directory
// is what an attacker who controls that directory wants.
std::variant<std::string, LookupFailure> FindInPath(
    std::string_view path_list, std::string_view name,
    const std::function<bool(const std::string&)>& is_executable);

// Exists, is not a directory, and the effective user may execute it.
bool IsExecutableFile(const std::string& path);

// `name` along this process's PATH, by FindInPath and IsExecutableFile.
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

}  // namespace gitmsg
