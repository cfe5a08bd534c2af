#pragma once
// How POSIX systems and Windows find a program by name, as pure functions
// of the search path and a check for a file, built on every system so that
// both tables run everywhere. A program found only through a relative entry
// is refused rather than skipped: running a program picked from the current
// directory is what an attacker who controls that directory wants.

#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace gitmsg {

enum class LookupFailure {
  kNotFound,  // no entry of PATH holds an executable of that name
  kRelative,  // the first one found came from an empty or relative entry
};

// POSIX: the first `<entry>/<name>` along `path_list` (split at ":", an
// empty entry meaning ".") for which `is_executable` holds.
std::variant<std::string, LookupFailure> FindInPath(
    std::string_view path_list, std::string_view name,
    const std::function<bool(const std::string&)>& is_executable);

// Windows: the current folder is looked in first, as Windows programs do, then each
// entry of `path_list` (split at ";", where a quoted part may hold a ";"
// and its quotes are dropped; empty entries are skipped). In each folder
// the name is tried with each extension of `path_ext`, in its order; an
// empty `path_ext` means ".com;.exe;.bat;.cmd". A program found in the
// current folder or through a relative entry is refused rather than
// skipped, as on POSIX.

inline constexpr std::string_view kDefaultPathExt = ".com;.exe;.bat;.cmd";

std::variant<std::string, LookupFailure> FindInWindowsPath(
    std::string_view path_list, std::string_view path_ext, std::string_view name,
    const std::function<bool(const std::string&)>& is_file);

}  // namespace gitmsg
