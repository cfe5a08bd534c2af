#pragma once
// The private file that carries a commit message to git.
//
// Create makes `<dir>/git_commit_<n>` with n a random unsigned 32-bit number,
// exclusively, mode 0600 and close-on-exec, so no one else can have opened it
// and git cannot inherit the descriptor. The destructor closes the file and
// removes it. While a TempFile lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT
// remove the file first and then end the process by the same signal; a
// signal that was ignored when the process started stays ignored.
//
// On Windows the file is made with CREATE_NEW and shared for reading, so
// git can read it while it runs; Ctrl-C, Ctrl-Break and closing the console
// remove it and end the process with 0xC000013A, as Windows ends a program
// on Ctrl-C. Its removal is retried for a moment while another process
// still holds it.
//
// At most one TempFile may be alive at a time.

#include <string>
#include <string_view>
#include <optional>
#include <variant>

#include "platform/error.h"

namespace gitmsg {

// TMPDIR when it is set and not empty, else "/tmp", unchanged. On Windows,
// GetTempPathW's folder (from TMP or TEMP), with its final backslash.
std::string TempDirectory();

class TempFile {
 public:
  static std::variant<TempFile, Error> Create(std::string_view directory);

  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&&) = delete;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  const std::string& path() const { return path_; }

  // Writes all of `bytes`, going on after partial and interrupted writes.
  std::optional<Error> Write(std::string_view bytes);

 private:
  TempFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

  std::string path_;
  int fd_;
};

}  // namespace gitmsg
