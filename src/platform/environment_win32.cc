#include "platform/environment_win32.h"

#include <windows.h>

namespace gitmsg {
namespace {

// Calls `fill(buffer, size)`, which gives the length written or, when the
// buffer is too small, the size needed, until the value fits; empty when
// the call fails. The value may grow between two calls (another thread
// setting the variable), hence the loop.
template <typename Fill>
std::wstring GrowUntilItFits(Fill fill) {
  std::wstring value(MAX_PATH, L'\0');
  for (;;) {
    DWORD size = static_cast<DWORD>(value.size());
    DWORD length = fill(value.data(), size);
    if (length < size) {
      value.resize(length);
      return value;
    }
    value.resize(length);
  }
}

}  // namespace

std::optional<std::wstring> EnvironmentVariable(const wchar_t* name) {
  // GetEnvironmentVariableW gives 0 both for an empty value and for none;
  // only the error code tells them apart.
  SetLastError(ERROR_SUCCESS);
  std::wstring value = GrowUntilItFits(
      [name](wchar_t* buffer, DWORD size) { return GetEnvironmentVariableW(name, buffer, size); });
  if (value.empty() && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  return value;
}

std::wstring FullPath(const std::wstring& path) {
  std::wstring full = GrowUntilItFits([&path](wchar_t* buffer, DWORD size) {
    return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
  });
  return full.empty() ? path : full;
}

std::wstring CurrentFolder() {
  return GrowUntilItFits(
      [](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
}

}  // namespace gitmsg
