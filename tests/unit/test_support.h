#pragma once
// Small fixtures that several unit tests share: the scratch folder and the
// pseudo-terminal pair of tests/support (which the end-to-end tests share
// too), an environment variable set for one scope, a write that must go
// through whole, a pipe that holds a given input, and standard output
// captured while a function runs.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "support/files.h"
#include "support/pty.h"
#include "support/scratch_dir.h"

namespace gitmsg::test_support {

// Sets an environment variable for one scope (unsets it for a null value)
// and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// One write(2) of all of `bytes`; false if it fell short.
bool WriteString(int fd, std::string_view bytes);

// The read end of a pipe that a forked child fills with `input` and then
// closes, so that inputs larger than the pipe's capacity arrive without a
// thread. The destructor closes the read end, which lets a writer that still
// has bytes left end at once, and waits for the writer.
class InputPipe {
 public:
  explicit InputPipe(std::string_view input);
  ~InputPipe();
  InputPipe(const InputPipe&) = delete;
  InputPipe& operator=(const InputPipe&) = delete;

  // False if the pipe or its writer could not be made.
  bool ok() const { return fd_ >= 0 && writer_ > 0; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  pid_t writer_ = -1;
};

// Runs `action` with standard output sent to a scratch file and gives back
// what it printed; a failure to capture is reported to GoogleTest. Nothing
// may assert inside `action`.
std::string CaptureStdout(const std::function<void()>& action);

}  // namespace gitmsg::test_support
