/*
 * Converts between UTF-8 and UTF-16 by calling the system twice: with no output buffer to learn
 * the length, then to fill a string of that length.
 */
#include "platform/win32_text.h"

#include <windows.h>

namespace gitmsg {

std::wstring Utf16FromUtf8(std::string_view text) {
  // The system call treats a zero length as an error, so empty text is answered here.
  if (text.empty()) return {};
  int size = static_cast<int>(text.size());
  int wide_size = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(wide_size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), wide_size);
  return wide;
}

std::string Utf8FromUtf16(std::wstring_view text) {
  if (text.empty()) return {};
  int size = static_cast<int>(text.size());
  int narrow_size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(narrow_size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), narrow_size,
                      nullptr, nullptr);
  return narrow;
}

}  // namespace gitmsg
