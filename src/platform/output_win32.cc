#include "platform/output.h"

#include <io.h>
#include <windows.h>

#include "text/utf16.h"

namespace gitmsg {
namespace {

// The console takes UTF-16: the piece is converted whole, so each piece
// should be whole characters, as every text this tool prints is.
bool WriteConsoleAll(HANDLE console, std::string_view bytes) {
  std::wstring wide = Utf16FromUtf8(bytes);
  std::wstring_view left(wide);
  while (!left.empty()) {
    DWORD written = 0;
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(left.size(), 8192));
    if (!WriteConsoleW(console, left.data(), chunk, &written, nullptr) || written == 0) {
      return false;
    }
    left.remove_prefix(written);
  }
  return true;
}

// Bytes as they are: no "\r\n" for "\n".
bool WriteHandleAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) return WriteConsoleAll(handle, bytes);
  return WriteHandleAll(handle, bytes);
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  HANDLE file = CreateFileW(Utf16FromUtf8(path).c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = WriteHandleAll(file, bytes);
  bool closed = CloseHandle(file) != 0;
  return written && closed;
}

}  // namespace gitmsg
