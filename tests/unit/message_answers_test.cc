/*
 * Feeds whole commit messages to AnswersOfMessage and compares the answers it recovers with a
 * table. Messages in the tool's own layout come back split into their parts; anything else, such
 * as a merge or an unknown type, yields just a subject.
 */
#include "commit/message_answers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gitmsg {
namespace {

TEST(AnswersOfMessageTest, ReadsTheLayoutBackIntoAnswers) {
  struct Case {
    const char* name;
    std::string message;
    // In order: whether the whole message fits the layout, then type, scope, subject, description,
    // breaking change and closes. When the first is false, only the subject may be filled, with
    // the trimmed first line.
    MessageAnswers want;
  };
  // A split counts only if its parts could be trimmed answers. "feat(a): b): c" splits at the
  // first "): ", but in "feat(a ): b): c" that would leave the scope "a " with a blank at its end,
  // so the scope runs on to "a ): b".
  const Case cases[] = {
      {"all six as written",
       "feat(api): add login\n\nbody\n\nBREAKING CHANGE: note\n\nCloses fix #3",
       {true, "feat", "api", "add login", "body", "note", "#3"}},
      {"as git stored it", "fix(ui): sub\n\nbody\n", {true, "fix", "ui", "sub", "body", {}, {}}},
      {"the header alone", "docs(readme): sub\n\n", {true, "docs", "readme", "sub", {}, {}, {}}},
      {"a breaking change alone", "perf(db): sub\n\nBREAKING CHANGE: gone\n\n",
       {true, "perf", "db", "sub", {}, "gone", {}}},
      {"closes alone", "test(x): sub\n\nCloses fix 1, 2",
       {true, "test", "x", "sub", {}, {}, "1, 2"}},
      {"a description that starts like a later block", "feat(a): b\n\nCloses fix 1\n\nCloses fix 2",
       {true, "feat", "a", "b", "Closes fix 1", {}, "2"}},
      {"a closing block that is not an answer", "feat(a): b\n\nCloses fix \xe3\x80\x80x",
       {true, "feat", "a", "b", "Closes fix \xe3\x80\x80x", {}, {}}},
      {"a subject holding \"): \"", "feat(a): b): c", {true, "feat", "a", "b): c", {}, {}, {}}},
      {"a scope holding \"): \"", "feat(a ): b): c", {true, "feat", "a ): b", "c", {}, {}, {}}},
      {"a tab inside", "chore(ci): a\tb", {true, "chore", "ci", "a\tb", {}, {}, {}}},
      {"an unknown type", "feature(a): b\n\nc", {false, {}, {}, "feature(a): b", {}, {}, {}}},
      {"a type by number", "1(a): b", {false, {}, {}, "1(a): b", {}, {}, {}}},
      {"a merge", "Merge branch 'side'\n\n# Conflicts:\n#\ta.txt\n",
       {false, {}, {}, "Merge branch 'side'", {}, {}, {}}},
      {"a second description", "feat(a): b\n\none\n\ntwo", {false, {}, {}, "feat(a): b", {}, {}, {}}},
      {"two lines in a block", "feat(a): b\nmore", {false, {}, {}, "feat(a): b", {}, {}, {}}},
      {"an empty scope", "feat(): b", {false, {}, {}, "feat(): b", {}, {}, {}}},
      {"a subject not trimmed", "feat(a):  b", {false, {}, {}, "feat(a):  b", {}, {}, {}}},
      {"a spaced first line", "  Fix typo  \n", {false, {}, {}, "Fix typo", {}, {}, {}}},
      {"an empty message", "", {false, {}, {}, {}, {}, {}, {}}},
      {"blank lines only", "\n\n\n", {false, {}, {}, {}, {}, {}, {}}},
      {"a line end too many between blocks", "feat(a): b\n\n\nc",
       {false, {}, {}, "feat(a): b", {}, {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares every field, so pieces left over from a failed parse show up too.
    EXPECT_EQ(AnswersOfMessage(c.message), c.want);
  }
}

}  // namespace
}  // namespace gitmsg
