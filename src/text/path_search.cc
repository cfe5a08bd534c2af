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

// PATH's rule: splits at ";" outside quotes and drops the quotes.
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

// ASCII alone, without the locale: enough for extensions and drive letters.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// PATHEXT's rule, which knows no quotes: splits at every ";".
std::vector<std::string> Extensions(std::string_view path_ext) {
  if (path_ext.empty()) path_ext = kDefaultPathExt;
  std::vector<std::string> extensions;
  for (;;) {
    size_t semicolon = path_ext.find(';');
    std::string_view entry = path_ext.substr(0, semicolon);
    if (!entry.empty() && entry.find('"') == std::string_view::npos) {
      std::string extension;
      if (entry.front() != '.') extension.push_back('.');
      for (char c : entry) extension.push_back(AsciiLower(c));
      extensions.push_back(std::move(extension));
    }
    if (semicolon == std::string_view::npos) return extensions;
    path_ext.remove_prefix(semicolon + 1);
  }
}

// An absolute folder as Windows compares it: "/" as "\", a run of
// separators as one (the "\\" that opens a share aside), no final
// separator, and case aside. Only ASCII letters are folded, so a folder
// whose other letters differ in case only is taken for another one, and a
// program found there is refused: the safe side.
std::string FolderKey(std::string_view folder) {
  std::string key;
  for (char c : folder) {
    c = IsSlash(c) ? '\\' : AsciiLower(c);
    if (c == '\\' && key.size() >= 2 && key.back() == '\\') continue;
    key.push_back(c);
  }
  while (key.size() > 1 && key.back() == '\\') key.pop_back();
  return key;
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
    bool search_current_folder, std::string_view current_folder,
    const std::function<bool(const std::string&)>& is_file) {
  std::vector<std::string> extensions = Extensions(path_ext);
  // Windows would run this one: PATH's is taken only where it is the same.
  bool in_current_folder =
      search_current_folder && FindInFolder(".", name, extensions, is_file).has_value();
  for (const std::string& entry : SplitPathList(path_list)) {
    if (entry.empty()) continue;
    auto found = FindInFolder(entry, name, extensions, is_file);
    if (!found) continue;
    if (!IsAbsolute(entry)) return LookupFailure::kRelative;
    if (in_current_folder && FolderKey(entry) != FolderKey(current_folder)) {
      return LookupFailure::kRelative;
    }
    return std::move(*found);
  }
  return in_current_folder ? LookupFailure::kRelative : LookupFailure::kNotFound;
}

}  // namespace gitmsg
