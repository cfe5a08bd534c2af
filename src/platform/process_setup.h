#pragma once
// What the process puts right before it reads or writes anything, the
// words of its command line, and its environment's values.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {

// Opens /dev/null on each standard descriptor that was closed at start, so
// that no file opened later (the message file, say) lands on standard
// output. Ignores SIGPIPE: a reader that has gone makes writes fail, which
// are ignored, and must not end the run while the message is on its way to
// git. Gives SIGCHLD its default action, since an inherited "ignore" would
// have the kernel reap git before its end is known.
void PrepareProcess();

// The value of the environment variable `name` (ASCII) in UTF-8, or nothing
// where it is not set.
std::optional<std::string> EnvironmentValue(std::string_view name);

// The command line's words in UTF-8: `argv` itself on POSIX, viewed where
// it lies; on Windows the wide command line, converted and held here, since
// main's narrow one is in the local code page. The views point into this
// object, which therefore stays where it was made.
class ProgramArguments {
 public:
  ProgramArguments(int argc, char** argv);
  ProgramArguments(const ProgramArguments&) = delete;
  ProgramArguments& operator=(const ProgramArguments&) = delete;

  // The program's name as it was called; empty when there is none.
  std::string_view program() const { return program_; }
  // The words after the name.
  const std::vector<std::string_view>& arguments() const { return arguments_; }

 private:
  // The words, where they had to be made in UTF-8 rather than viewed
  // where the system put them.
  std::vector<std::string> converted_;
  std::string_view program_;
  std::vector<std::string_view> arguments_;
};

}  // namespace gitmsg
