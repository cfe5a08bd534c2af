#include "platform/input.h"

#include <io.h>
#include <windows.h>

#include <string>

#include "platform/win32_text.h"

namespace gitmsg {
namespace {

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// What the console gave beyond the caller's buffer, in UTF-8, and a high
// surrogate still waiting for its partner.
std::string g_console_pending;
wchar_t g_console_high_surrogate = 0;

// One line from the console, with its "\r\n", in UTF-8. Ctrl-Z at the start
// of a line ends the input, as type and more take it; then it gives back 0.
long ReadConsoleUtf8(HANDLE console) {
  wchar_t wide[4096];
  DWORD got = 0;
  size_t offset = 0;
  if (g_console_high_surrogate != 0) {
    wide[0] = g_console_high_surrogate;
    g_console_high_surrogate = 0;
    offset = 1;
  }
  if (!ReadConsoleW(console, wide + offset, static_cast<DWORD>(4096 - offset), &got,
                    nullptr)) {
    return -1;
  }
  size_t length = offset + got;
  if (got == 0 || (offset == 0 && wide[0] == L'\x1a')) return 0;
  if (wide[length - 1] >= 0xD800 && wide[length - 1] <= 0xDBFF) {
    g_console_high_surrogate = wide[--length];
  }
  g_console_pending += Utf8FromUtf16(std::wstring_view(wide, length));
  return static_cast<long>(g_console_pending.size());
}

}  // namespace

long ReadInput(int fd, char* buffer, size_t size) {
  HANDLE handle = HandleOf(fd);
  if (IsConsole(handle)) {
    if (g_console_pending.empty()) {
      long got = ReadConsoleUtf8(handle);
      if (got <= 0) return got;
    }
    size_t taken = std::min(size, g_console_pending.size());
    g_console_pending.copy(buffer, taken);
    g_console_pending.erase(0, taken);
    return static_cast<long>(taken);
  }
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

}  // namespace gitmsg
