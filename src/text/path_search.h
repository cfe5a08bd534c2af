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

// Windows: the current folder is looked in first, as Windows programs do,
// unless `search_current_folder` is false (NoDefaultCurrentDirectoryInExePath
// is set); then each entry of `path_list` (split at ";", where a quoted part
// may hold a ";" and its quotes are dropped; empty entries are skipped). In
// each folder the name is tried with each extension of `path_ext`, in its
// order: split at ";" alone, where quotes are part of the extension, so
// that a quoted one, which no file name can end in, is skipped, as are
// empty ones; a missing "." is put in front. The extension found is written
// in lower case, as Windows programs' own files are named. An empty
// `path_ext` means ".com;.exe;.bat;.cmd".
//
// A program found through a relative entry is refused rather than skipped,
// as on POSIX, and so is one found in the current folder only because that
// folder is looked in first. The same program found through an absolute
// entry that names `current_folder` (its absolute path; case, "/" for "\"
// and a final separator aside) is found through PATH, and taken.

inline constexpr std::string_view kDefaultPathExt = ".com;.exe;.bat;.cmd";

std::variant<std::string, LookupFailure> FindInWindowsPath(
    std::string_view path_list, std::string_view path_ext, std::string_view name,
    bool search_current_folder, std::string_view current_folder,
    const std::function<bool(const std::string&)>& is_file);

}  // namespace gitmsg
