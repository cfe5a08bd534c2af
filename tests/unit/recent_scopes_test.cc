/*
 * Checks how scopes are taken from commit subjects, first from a single subject and then from a
 * whole log. ScopesOfLog is given lines of parent hashes, a tab and a subject, and its results
 * follow the same subject rules that the first test sets out.
 */
#include "commit/recent_scopes.h"

#include <gtest/gtest.h>

namespace gitmsg {
namespace {

TEST(ScopeOfSubjectTest, TakesTheScopeOfATypedSubject) {
  struct Case {
    std::string subject;
    std::optional<std::string> want;
  };
  // The colon must follow the bracket or the "!" directly and have a space after it. White space
  // around a scope is dropped, the ideographic space \xe3\x80\x80 included, and an empty rest
  // means no scope.
  const Case cases[] = {
      {"feat(api): add login", "api"},
      {"fix(核心)!: drop the old call", "核心"},
      {"feat( ui ): spaced", "ui"},
      {"my-type_2(x): any type word", "x"},
      {"feat(a b): a scope may hold spaces", "a b"},
      {"feat(): empty", std::nullopt},
      {"feat(\xe3\x80\x80): only white space", std::nullopt},
      {"(api): no type", std::nullopt},
      {"feat api(x): a space in the type", std::nullopt},
      {"Merge branch 'a' (x): no", std::nullopt},
      {"feat(api):no space", std::nullopt},
      {"feat(api)! : space before the colon", std::nullopt},
      {"feat(api: unclosed", std::nullopt},
      {"docs: no scope", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    auto scope = ScopeOfSubject(c.subject);
    EXPECT_EQ(scope ? std::optional<std::string>(*scope) : std::nullopt, c.want);
  }
}

TEST(ScopesOfLogTest, SkipsMergesAndKeepsEachScopeOnceNewestFirst) {
  // "c5 c6" names two parents, so that line is skipped. "api" keeps the place of its newer line,
  // c4, and c1 adds nothing.
  const std::string log =
      "c7\tfeat(ui): newest\n"
      "c5 c6\tchore(merged): a merge\n"
      "c4\tfix(api)!: again\n"
      "c3\tdocs: no scope\n"
      "c2\tfeat(核心): older\n"
      "c1\tfeat(api): oldest\n"
      "\tfeat(root): the first commit has no parent\n"
      "no tab at all\n";
  EXPECT_EQ(ScopesOfLog(log), (std::vector<std::string>{"ui", "api", "核心", "root"}));
  EXPECT_EQ(ScopesOfLog(""), std::vector<std::string>{});
  EXPECT_EQ(ScopesOfLog("c1\tfeat(last): no line end"), std::vector<std::string>{"last"});
}

}  // namespace
}  // namespace gitmsg
