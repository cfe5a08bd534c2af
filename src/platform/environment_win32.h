#pragma once
// Reading Windows' environment and folders in UTF-16, and how a Ctrl-C
// ends a program there, for the Windows files of src/platform/ alone.

#include <optional>
#include <string>

namespace gitmsg {

// What Windows gives a program ended by Ctrl-C; the tool ends so too.
inline constexpr unsigned kCtrlCStatus = 0xC000013A;

// The variable's value, or nothing when it is not set. Windows keeps a
// variable whose value is empty: that one is set.
std::optional<std::wstring> EnvironmentVariable(const wchar_t* name);

// `path` made absolute against the current folder, as Windows would take
// it (GetFullPathNameW, which knows no MAX_PATH); `path` itself if that
// fails.
std::wstring FullPath(const std::wstring& path);

// This process's current folder, absolute; empty if it cannot be told.
std::wstring CurrentFolder();

}  // namespace gitmsg
