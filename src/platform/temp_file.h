#pragma once
// The private file that carries a commit message to git, or that takes the
// place of git's own message file.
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
// MoveOver puts the file in place of another in one rename, so that the
// other holds either all of its old bytes or all of the new ones, whatever
// ends the process meanwhile.
//
// At most one TempFile may be alive at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/error.h"

namespace gitmsg {

// TMPDIR when it is set and not empty, else "/tmp", unchanged. On Windows,
// GetTempPathW's folder (from TMP or TEMP), with its final backslash; where
// that call gives up on a long folder, the same order taken by hand (TMP,
// TEMP, USERPROFILE, the Windows folder), so that a long TMP is honoured.
std::string TempDirectory();

// The folder that holds `path`: what comes before its last separator ("/",
// on Windows "/" or "\\"), the separator itself for a file at the root,
// "." for a bare name. On Windows a drive stays: "C:x" is in "C:", the
// drive's current folder, and "C:\\x" in "C:\\".
std::string DirectoryOf(std::string_view path);
// The file `name` in the folder that holds `path`, joined as the system
// joins a folder and a name.
std::string PathBeside(std::string_view path, std::string_view name);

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

  // Gives the file `target`'s permission bits (where `target` exists),
  // closes it and renames it over `target`, which should be in the same
  // folder. Afterwards nothing is left to remove; on failure the file is
  // removed. Either way the TempFile holds nothing more.
  std::optional<Error> MoveOver(const std::string& target);

 private:
  TempFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

  std::string path_;
  int fd_;
};

// The steps each system's file takes for the shared part of TempFile, which
// draws the names, retries and words the errors.
namespace temp_file_system {

// Makes sure a signal or a closed console removes the live file.
void InstallCleanupOnce();
// `directory` and `name` with one separator between them.
std::string JoinDirectory(std::string_view directory, std::string_view name);
// A number that differs between processes, for when no random bytes come.
uint32_t ProcessNumber();

struct Attempt {
  int fd;       // the open file, or -1
  int error;    // the system's code for why not (errno, or GetLastError)
  bool exists;  // the name was taken: another may be tried
};
// Creates `path` exclusively, with the cleanup armed for it from the start.
Attempt CreateArmed(const std::string& path);

}  // namespace temp_file_system

}  // namespace gitmsg
