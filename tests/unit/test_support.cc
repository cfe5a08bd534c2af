/*
 * Changes process-wide state for a test and undoes it: environment variables, descriptors, a child
 * process and standard output. The destructors, or the end of CaptureStdout, restore or release
 * what was replaced or opened before.
 */
#include "test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gitmsg::test_support {

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // Copied, as setenv below may overwrite the old text. An unset variable leaves old_ without a
  // value, which differs from one set to an empty string.
  if (const char* old = getenv(name)) old_ = old;
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    setenv(name_, old_->c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

bool WriteString(int fd, std::string_view bytes) {
  return write(fd, bytes.data(), bytes.size()) ==
         static_cast<ssize_t>(bytes.size());
}

InputPipe::InputPipe(std::string_view input) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  writer_ = fork();
  if (writer_ == 0) {
    close(fds[0]);
    while (!input.empty()) {
      ssize_t written = write(fds[1], input.data(), input.size());
      if (written <= 0) _exit(1);
      input.remove_prefix(static_cast<size_t>(written));
    }
    _exit(0);
  }
  // While this process held a write end, the reader would never see the end of the input.
  close(fds[1]);
  fd_ = fds[0];
}

InputPipe::~InputPipe() {
  if (fd_ >= 0) close(fd_);
  // A failed fork leaves -1, for which waitpid would wait for any child.
  if (writer_ > 0) waitpid(writer_, nullptr, 0);
}

std::string CaptureStdout(const std::function<void()>& action) {
  fflush(stdout);
  FILE* scratch = tmpfile();
  int saved = dup(STDOUT_FILENO);
  if (scratch == nullptr || saved < 0 || dup2(fileno(scratch), STDOUT_FILENO) < 0) {
    ADD_FAILURE() << "cannot capture standard output";
    if (saved >= 0) close(saved);
    if (scratch != nullptr) fclose(scratch);
    return {};
  }
  action();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::string out;
  char chunk[4096];
  off_t offset = 0;
  for (;;) {
    // Reads from an offset of its own, since writing has moved the descriptor's position.
    ssize_t got = pread(fileno(scratch), chunk, sizeof chunk, offset);
    if (got <= 0) break;
    out.append(chunk, static_cast<size_t>(got));
    offset += got;
  }
  fclose(scratch);
  return out;
}

}  // namespace gitmsg::test_support
