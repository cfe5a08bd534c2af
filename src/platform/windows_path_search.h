#pragma once
// How Windows finds a program by name, as a pure function of PATH, PATHEXT
// and a check for a file, built on every system so that its table runs
// everywhere.
//
// The current folder is looked in first, as Windows programs do, then each
// entry of `path_list` (split at ";", where a quoted part may hold a ";"
// and its quotes are dropped; empty entries are skipped). In each folder
// the name is tried with each extension of `path_ext`, in its order; an
// empty `path_ext` means ".com;.exe;.bat;.cmd". A program found in the
// current folder or through a relative entry is refused rather than
// skipped, as on POSIX: running what lies in the current folder is what an
// attacker who controls that folder wants.

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/child_process.h"

namespace gitmsg {

inline constexpr std::string_view kDefaultPathExt = ".com;.exe;.bat;.cmd";

std::variant<std::string, LookupFailure> FindInWindowsPath(
    std::string_view path_list, std::string_view path_ext, std::string_view name,
    const std::function<bool(const std::string&)>& is_file);

}  // namespace gitmsg
