#include "commit/message.h"

#include <gtest/gtest.h>

namespace gitmsg {
namespace {

TEST(GenerateCommitTest, LaysOutBlocksInOrder) {
  struct Case {
    const char* name;
    Commit commit;
    std::string want;
  };
  const CommitType* feat = &kCommitTypes[0];
  const CommitType* fix = &kCommitTypes[1];
  const Case cases[] = {
      {"header only", {feat, "api", "add login", {}, {}, {}},
       "feat(api): add login\n\n"},
      {"all six", {fix, "ui", "s", "b", "n", "#7"},
       "fix(ui): s\n\nb\n\nBREAKING CHANGE: n\n\nCloses fix #7"},
      {"closes only", {feat, "api", "add login", {}, {}, "#3"},
       "feat(api): add login\n\nCloses fix #3"},
      {"body only", {feat, "a", "b", "long body", {}, {}},
       "feat(a): b\n\nlong body\n\n"},
      {"note only", {feat, "a", "b", {}, "gone", {}},
       "feat(a): b\n\nBREAKING CHANGE: gone\n\n"},
      {"format characters stay", {feat, "%s", "100% %d\\n", {}, {}, {}},
       "feat(%s): 100% %d\\n\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::get<std::string>(GenerateCommit(c.commit)), c.want);
  }
}

// Composing reserves the message's exact size, inside the code that turns
// running out of memory into an error. Were the reservation short, the last
// append would double the room outside that code, and a message that fits
// would instead end the run with an uncaught std::bad_alloc. Long answers,
// so that the room is the reservation and not the string's own minimum.
TEST(GenerateCommitTest, ReservesTheMessagesExactSize) {
  const std::string long_answer(100000, 'x');
  const CommitType* feat = &kCommitTypes[0];
  struct Case {
    const char* name;
    Commit commit;
  };
  const Case cases[] = {
      {"header only", {feat, long_answer, long_answer, {}, {}, {}}},
      {"all six", {feat, "a", "b", long_answer, long_answer, long_answer}},
      {"body only", {feat, "a", "b", long_answer, {}, {}}},
      {"note only", {feat, "a", "b", {}, long_answer, {}}},
      {"closes only", {feat, "a", "b", {}, {}, long_answer}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto message = GenerateCommit(c.commit);
    ASSERT_TRUE(std::holds_alternative<std::string>(message));
    const std::string& text = std::get<std::string>(message);
    // libc++ rounds a reservation up to a multiple of 16.
    EXPECT_LT(text.capacity() - text.size(), 16u)
        << "size " << text.size() << ", room " << text.capacity();
  }
}

}  // namespace
}  // namespace gitmsg
