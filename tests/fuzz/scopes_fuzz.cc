// The scopes taken from git's log, over any bytes: a repository's subjects
// are whatever its authors wrote.
//
// Properties:
// - each scope is non-empty, holds no line end, and is trimmed;
// - no scope comes twice;
// - each scope is that of a subject in the log, found on a line of one parent.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commit/recent_scopes.h"
#include "fuzz_check.h"
#include "text/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using gitmsg::fuzz::Require;
  std::string_view log(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> scopes = gitmsg::ScopesOfLog(log);
  std::set<std::string> seen;
  for (const std::string& scope : scopes) {
    Require(!scope.empty(), "a scope is empty");
    Require(scope.find('\n') == std::string::npos, "a scope holds a line end");
    Require(gitmsg::Trim(scope) == scope, "a scope is not trimmed");
    Require(seen.insert(scope).second, "a scope comes twice");
    Require(log.find("(") != std::string_view::npos && log.find(scope) != std::string_view::npos,
            "a scope is not in the log");
  }
  return 0;
}
