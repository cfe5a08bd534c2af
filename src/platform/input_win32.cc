#include "platform/input.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <string>

#include "text/utf16.h"

namespace gitmsg {
namespace {

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// How long a read ended by Ctrl-C waits before it reads again: the
// control handler has ended the tool by then, unless Ctrl-C is off.
constexpr DWORD kAbortedReadPause = 100;  // milliseconds

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Reads up to `wanted` units into `wide`; false when the read failed.
// Ctrl-C makes Windows end a console read with nothing read and
// ERROR_OPERATION_ABORTED, while the control handler ends the tool on a
// thread of its own. Taken for the end of the input, that would print a
// line first, so the read waits a moment and reads again. (Wine does not
// end the read.)
bool ReadConsoleUnits(HANDLE console, wchar_t* wide, size_t wanted, DWORD& got) {
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    if (!ReadConsoleW(console, wide, static_cast<DWORD>(wanted), &got, nullptr)) return false;
    if (got != 0 || GetLastError() != ERROR_OPERATION_ABORTED) return true;
    Sleep(kAbortedReadPause);
  }
}

// Reads what the console has of one line, "\r\n" included, as UTF-8 into
// `buffer`, and gives back how many bytes that is; 0 for Ctrl-Z at the
// start of a read, which ends the input as type and more take it. Each
// UTF-16 unit is at most 3 bytes of UTF-8 (a pair makes 4), so a read of
// size / 3 - 1 units, and one more to finish a pair it cut, always fits:
// nothing is held over to the next call.
long ReadConsoleUtf8(HANDLE console, char* buffer, size_t size) {
  if (size < kMinimumReadSize) return -1;
  wchar_t wide[4096];
  size_t wanted = std::min(std::size(wide) - 1, size / 3 - 1);
  DWORD got = 0;
  if (!ReadConsoleUnits(console, wide, wanted, got)) return -1;
  if (got == 0 || wide[0] == L'\x1a') return 0;
  size_t length = got;
  // The line goes on in the console's buffer, so this read does not wait.
  if (IsHighSurrogate(wide[length - 1]) &&
      ReadConsoleW(console, wide + length, 1, &got, nullptr)) {
    length += got;
  }
  std::string utf8 = Utf8FromUtf16(std::wstring_view(wide, length));
  utf8.copy(buffer, utf8.size());
  return static_cast<long>(utf8.size());
}

}  // namespace

long ReadInput(int fd, char* buffer, size_t size) {
  HANDLE handle = HandleOf(fd);
  if (IsConsole(handle)) return ReadConsoleUtf8(handle, buffer, size);
  DWORD got = 0;
  DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  if (ReadFile(handle, buffer, wanted, &got, nullptr)) return static_cast<long>(got);
  // The writer of a pipe has gone: that is its end.
  DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
  return -1;
}

// GetConsoleMode, not _isatty: _isatty says yes for NUL too.
bool IsTerminal(int fd) { return IsConsole(HandleOf(fd)); }

std::optional<uint64_t> BytesLeftInFile(int fd) {
  HANDLE handle = HandleOf(fd);
  if (GetFileType(handle) != FILE_TYPE_DISK) return std::nullopt;
  LARGE_INTEGER size{};
  LARGE_INTEGER offset{};
  LARGE_INTEGER none{};
  if (!GetFileSizeEx(handle, &size) ||
      !SetFilePointerEx(handle, none, &offset, FILE_CURRENT) ||
      offset.QuadPart >= size.QuadPart) {
    return std::nullopt;
  }
  return static_cast<uint64_t>(size.QuadPart - offset.QuadPart);
}

std::variant<std::string, Error> ReadWholeFile(const std::string& path) {
  // Shared every way, as git and editors share the file they hold.
  HANDLE file = CreateFileW(Utf16FromUtf8(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD open_error = GetLastError();
    return Error{"open " + path + ": " + SystemReason(static_cast<int>(open_error))};
  }
  std::string content;
  BOOL read = TRUE;
  DWORD got = 0;
  try {
    char chunk[65536];
    while ((read = ReadFile(file, chunk, sizeof chunk, &got, nullptr)) && got > 0) {
      content.append(chunk, got);
    }
  } catch (const std::bad_alloc&) {
    CloseHandle(file);
    return NoMemory("read " + path);
  }
  DWORD read_error = GetLastError();
  CloseHandle(file);
  if (!read) {
    return Error{"read " + path + ": " + SystemReason(static_cast<int>(read_error))};
  }
  return content;
}

}  // namespace gitmsg
