#include "platform/error.h"

#include <windows.h>

#include "text/utf16.h"

namespace gitmsg {

// The system's own text in US English, whatever the user's language, so
// that a line reads the same everywhere; its line end is dropped.
std::string SystemReason(int errnum) {
  wchar_t* text = nullptr;
  DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(errnum), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (size == 0 || text == nullptr) return "error " + std::to_string(errnum);
  std::wstring_view reason(text, size);
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r')) {
    reason.remove_suffix(1);
  }
  std::string utf8 = Utf8FromUtf16(reason);
  LocalFree(text);
  return utf8;
}

// Windows ends no process by a signal; this is never asked for there.
std::string SignalReason(int signal_number) {
  return "signal " + std::to_string(signal_number);
}

const int kOutOfMemoryCode = ERROR_NOT_ENOUGH_MEMORY;

}  // namespace gitmsg
