#pragma once
// The scopes this repository's recent commits were made with, for the line
// editor to offer at the scope question.
//
// RecentScopes reads the subjects of the last 1,000 commits reachable from
// HEAD with the git that commits (see commit/git_commit.h), and takes the
// scope of each subject of the form "type(scope): " or "type(scope)!: ",
// skipping merges. Each scope comes once, newest first. Where there is no
// repository, no commit yet, or no git that answers, the list is empty; git's
// complaints are not shown.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gitmsg {

std::vector<std::string> RecentScopes();

// The scope that `subject` names, trimmed, or nothing.
std::optional<std::string_view> ScopeOfSubject(std::string_view subject);

// The scopes in git's answer to the log that RecentScopes asks for: lines of
// the parents' names, a tab and the subject.
std::vector<std::string> ScopesOfLog(std::string_view log);

}  // namespace gitmsg
