/*
 * RecentScopes has git print parents and subject for each commit and passes that text to
 * ScopesOfLog, which cuts it into lines, drops merges and asks ScopeOfSubject for each remaining
 * subject's scope. ScopeOfSubject returns a view into the text it was given, so ScopesOfLog copies
 * a scope before keeping it. A failed git call or exhausted memory gives an empty list.
 */
#include "commit/recent_scopes.h"

#include <algorithm>
#include <new>
#include <variant>

#include "commit/git.h"
#include "text/unicode.h"

namespace gitmsg {
namespace {

constexpr std::string_view kCommitsRead = "--max-count=1000";

bool IsTypeCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::optional<std::string_view> ScopeOfSubject(std::string_view subject) {
  size_t open = subject.find('(');
  if (open == 0 || open == std::string_view::npos) return std::nullopt;
  if (!std::all_of(subject.begin(), subject.begin() + static_cast<long>(open),
                   IsTypeCharacter)) {
    return std::nullopt;
  }
  // The first ")" ends the scope, so "fix(a(b)): x" names none: what follows it is "): x".
  size_t close = subject.find(')', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view after = subject.substr(close + 1);
  if (!after.starts_with(": ") && !after.starts_with("!: ")) return std::nullopt;
  std::string_view scope = Trim(subject.substr(open + 1, close - open - 1));
  if (scope.empty()) return std::nullopt;
  return scope;
}

std::vector<std::string> ScopesOfLog(std::string_view log) {
  std::vector<std::string> scopes;
  while (!log.empty()) {
    size_t end = std::min(log.find('\n'), log.size());
    std::string_view line = log.substr(0, end);
    // A last line without "\n" has end == log.size(); end + 1 would then step past the view, which
    // remove_prefix does not allow.
    log.remove_prefix(std::min(end + 1, log.size()));
    // A root commit has no parents, so its line starts with the tab and still counts.
    size_t tab = line.find('\t');
    // A merge has two or more parents, named with a space between.
    if (tab == std::string_view::npos || line.substr(0, tab).find(' ') != std::string_view::npos) {
      continue;
    }
    auto scope = ScopeOfSubject(line.substr(tab + 1));
    if (scope && std::find(scopes.begin(), scopes.end(), *scope) == scopes.end()) {
      scopes.emplace_back(*scope);
    }
  }
  return scopes;
}

std::vector<std::string> RecentScopes() {
  // Only the subject is printed, whatever the user's log settings say about
  // signatures, and in UTF-8, whatever they say about encodings.
  auto log = GitAnswer({"-c", "i18n.logOutputEncoding=UTF-8", "log", std::string(kCommitsRead),
                        "--no-show-signature", "--format=%P%x09%s", "HEAD", "--"});
  if (!log) return {};
  try {
    return ScopesOfLog(*log);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace gitmsg
