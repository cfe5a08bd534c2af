#include "platform/temp_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <utility>

#include "platform/environment_win32.h"
#include "platform/output.h"
#include "text/utf16.h"

namespace gitmsg {
namespace {

// A scanner, or git's own handle just before it ends, can hold the file
// for a moment after git is gone.
constexpr int kRemoveAttempts = 50;
constexpr DWORD kRemovePause = 20;  // milliseconds

// The cleanup slot. The console's control handler runs on a thread of its
// own, so the slot sits behind a lock, and once the handler has begun no
// file is made any more.
SRWLOCK g_slot_lock = SRWLOCK_INIT;
std::wstring g_slot_path;
bool g_slot_armed = false;
bool g_ending = false;
bool g_handler_installed = false;

// `path` for the wide calls that make, rename and remove the message file:
// made absolute, then written in the \\?\ form, which knows no MAX_PATH,
// so that a temporary folder with a long path works even where Windows
// does not let programs' paths grow long. That form skips Windows' own
// clean-up of a path, which GetFullPathNameW has done by then.
std::wstring LongPathForm(std::string_view path) {
  std::wstring full = FullPath(Utf16FromUtf8(path));
  auto starts_with = [&full](std::wstring_view prefix) {
    return std::wstring_view(full).substr(0, prefix.size()) == prefix;
  };
  // A device or a path in that form already.
  if (starts_with(LR"(\\?\)") || starts_with(LR"(\\.\)")) return full;
  if (starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
  if (full.size() >= 3 && full[1] == L':') return LR"(\\?\)" + full;
  return full;
}

// Removes `path`, retrying for a moment while someone else holds it.
void Remove(const std::wstring& path) {
  for (int attempt = 0; attempt < kRemoveAttempts; ++attempt) {
    if (DeleteFileW(path.c_str())) return;
    DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) return;
    Sleep(kRemovePause);
  }
}

// Ctrl-C, Ctrl-Break, closing the console, logging off, shutting down:
// the file goes, nothing is printed, and the tool ends at once with the
// status of a Ctrl-C. Left to the default handler, Wine ends it with 0.
BOOL WINAPI RemoveAndEnd(DWORD) {
  AcquireSRWLockExclusive(&g_slot_lock);
  g_ending = true;
  if (g_slot_armed) Remove(g_slot_path);
  TerminateProcess(GetCurrentProcess(), kCtrlCStatus);
  return TRUE;
}

void InstallHandlerOnce() {
  if (g_handler_installed) return;
  g_handler_installed = true;
  SetConsoleCtrlHandler(RemoveAndEnd, TRUE);
}

// GetTempPathW's folder, by the order its documentation gives, for when
// the call gives up on a folder as long as MAX_PATH or longer: TMP, TEMP,
// USERPROFILE, the first that is set and not empty, else the Windows
// folder; made absolute, with a final backslash.
std::wstring LongTempDirectory() {
  std::wstring directory;
  for (const wchar_t* name : {L"TMP", L"TEMP", L"USERPROFILE"}) {
    directory = EnvironmentVariable(name).value_or(L"");
    if (!directory.empty()) break;
  }
  if (directory.empty()) {
    wchar_t windows[MAX_PATH + 1];
    UINT size = GetWindowsDirectoryW(windows, MAX_PATH + 1);
    directory.assign(windows, size <= MAX_PATH ? size : 0);
  }
  directory = FullPath(directory);
  if (directory.empty() || directory.back() != L'\\') directory.push_back(L'\\');
  return directory;
}

// 2 for a path that starts with a drive ("C:"), else 0.
size_t DriveLength(std::string_view path) {
  bool letter = path.size() >= 2 && ((path[0] >= 'A' && path[0] <= 'Z') ||
                                     (path[0] >= 'a' && path[0] <= 'z'));
  return letter && path[1] == ':' ? 2 : 0;
}

}  // namespace

namespace temp_file_system {

void InstallCleanupOnce() { InstallHandlerOnce(); }

std::string JoinDirectory(std::string_view directory, std::string_view name) {
  std::string path(directory);
  bool ended = !path.empty() && (path.back() == '\\' || path.back() == '/');
  if (!ended && path.size() != DriveLength(path)) path += '\\';
  path += name;
  return path;
}

uint32_t ProcessNumber() { return GetCurrentProcessId(); }

// Creates one candidate and arms the slot in the same step, unless the
// handler has begun; the descriptor is the C runtime's.
Attempt CreateArmed(const std::string& path) {
  DWORD error = 0;
  std::wstring wide_path = LongPathForm(path);
  AcquireSRWLockExclusive(&g_slot_lock);
  if (g_ending) {
    ReleaseSRWLockExclusive(&g_slot_lock);
    return {-1, ERROR_OPERATION_ABORTED, false};
  }
  // Not inheritable; git opens the file by its name while it runs.
  HANDLE file = CreateFileW(wide_path.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  error = GetLastError();
  int fd = -1;
  if (file != INVALID_HANDLE_VALUE) {
    fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (fd < 0) {
      error = ERROR_TOO_MANY_OPEN_FILES;
      CloseHandle(file);
      DeleteFileW(wide_path.c_str());
    } else {
      g_slot_path = std::move(wide_path);
      g_slot_armed = true;
    }
  }
  ReleaseSRWLockExclusive(&g_slot_lock);
  return {fd, static_cast<int>(error),
          fd < 0 && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)};
}

}  // namespace temp_file_system

std::string TempDirectory() {
  wchar_t directory[MAX_PATH + 1];
  DWORD size = GetTempPathW(MAX_PATH + 1, directory);
  if (size != 0 && size <= MAX_PATH) return Utf8FromUtf16(std::wstring_view(directory, size));
  return Utf8FromUtf16(LongTempDirectory());
}

// A drive stays with its folder: "C:x" is in drive C's current folder,
// "C:", and "C:\\x" in its root, "C:\\".
std::string DirectoryOf(std::string_view path) {
  size_t drive = DriveLength(path);
  size_t separator = path.find_last_of("/\\");
  if (separator == std::string_view::npos || separator < drive) {
    return drive == 0 ? "." : std::string(path.substr(0, drive));
  }
  return std::string(path.substr(0, separator == drive ? drive + 1 : separator));
}

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

TempFile::~TempFile() {
  if (fd_ < 0) return;
  AcquireSRWLockExclusive(&g_slot_lock);
  // Outcome ignored on purpose: nothing more can be done about it.
  (void)_close(fd_);
  Remove(g_slot_path);
  g_slot_armed = false;
  ReleaseSRWLockExclusive(&g_slot_lock);
}

std::optional<Error> TempFile::Write(std::string_view bytes) {
  if (WriteAll(fd_, bytes)) return std::nullopt;
  DWORD write_error = GetLastError();
  return Error{"write " + path_ + ": " + SystemReason(static_cast<int>(write_error))};
}

std::optional<Error> TempFile::MoveOver(const std::string& target) {
  std::wstring wide_target = LongPathForm(target);
  AcquireSRWLockExclusive(&g_slot_lock);
  // Closed before the rename, so that no handle of ours stands in its way.
  // Written with WriteFile, it has nothing buffered for a close to lose. The
  // file has the permissions its folder gives, as git's own file had.
  (void)_close(std::exchange(fd_, -1));
  BOOL moved = MoveFileExW(g_slot_path.c_str(), wide_target.c_str(), MOVEFILE_REPLACE_EXISTING);
  DWORD error = GetLastError();
  if (!moved) Remove(g_slot_path);
  g_slot_armed = false;
  ReleaseSRWLockExclusive(&g_slot_lock);
  if (moved) return std::nullopt;
  return Error{"rename " + path_ + " " + target + ": " + SystemReason(static_cast<int>(error))};
}

}  // namespace gitmsg
