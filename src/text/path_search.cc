#include "text/path_search.h"

#include <optional>
#include <vector>

namespace gitmsg {
namespace {

std::string JoinEntry(std::string_view entry, std::string_view name) {
  std::string path(entry.empty() ? "." : entry);
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

bool IsSlash(char c) { return c == '\\' || c == '/'; }

// "C:\...", "C:/..." or "\\server\share\...". "\folder" hangs on the
// current drive and "C:folder" on that drive's current folder: relative.
bool IsAbsolute(std::string_view path) {
  if (path.size() >= 2 && IsSlash(path[0]) && IsSlash(path[1])) return true;
  return path.size() >= 3 && path[1] == ':' && IsSlash(path[2]);
}

// Splits at ";" outside quotes and drops the quotes.
std::vector<std::string> SplitPathList(std::string_view path_list) {
  std::vector<std::string> entries(1);
  bool quoted = false;
  for (char c : path_list) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ';' && !quoted) {
      entries.emplace_back();
    } else {
      entries.back() += c;
    }
  }
  return entries;
}

std::vector<std::string> Extensions(std::string_view path_ext) {
  std::vector<std::string> extensions;
  for (std::string& extension :
       SplitPathList(path_ext.empty() ? kDefaultPathExt : path_ext)) {
    if (extension.empty()) continue;
    if (extension.front() != '.') extension.insert(extension.begin(), '.');
    extensions.push_back(std::move(extension));
  }
  return extensions;
}

// The first `<folder>\<name><extension>` that is a file, or nothing.
std::optional<std::string> FindInFolder(
    std::string_view folder, std::string_view name,
    const std::vector<std::string>& extensions,
    const std::function<bool(const std::string&)>& is_file) {
  std::string base(folder);
  if (!IsSlash(base.back())) base += '\\';
  base += name;
  for (const std::string& extension : extensions) {
    std::string candidate = base + extension;
    if (is_file(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

std::variant<std::string, LookupFailure> FindInPath(
    std::string_view path_list, std::string_view name,
    const std::function<bool(const std::string&)>& is_executable) {
  if (path_list.empty()) return LookupFailure::kNotFound;
  for (;;) {
    size_t colon = path_list.find(':');
    std::string candidate = JoinEntry(path_list.substr(0, colon), name);
    if (is_executable(candidate)) {
      if (candidate.front() != '/') return LookupFailure::kRelative;
      return candidate;
    }
    if (colon == std::string_view::npos) return LookupFailure::kNotFound;
    path_list.remove_prefix(colon + 1);
  }
}

std::variant<std::string, LookupFailure> FindInWindowsPath(
    std::string_view path_list, std::string_view path_ext, std::string_view name,
    const std::function<bool(const std::string&)>& is_file) {
  std::vector<std::string> extensions = Extensions(path_ext);
  if (FindInFolder(".", name, extensions, is_file)) return LookupFailure::kRelative;
  for (const std::string& entry : SplitPathList(path_list)) {
    if (entry.empty()) continue;
    auto found = FindInFolder(entry, name, extensions, is_file);
    if (!found) continue;
    if (!IsAbsolute(entry)) return LookupFailure::kRelative;
    return std::move(*found);
  }
  return LookupFailure::kNotFound;
}

}  // namespace gitmsg
