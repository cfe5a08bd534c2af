// Runs on a pseudo-terminal, where each question must be on the screen
// before the program waits, and the end-of-input key gives one empty answer
// instead of ending the input for good.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace gitmsg::e2e {
namespace {

const char kEndOfInput[] = "\x04";

// Wait until `wait_for` has been shown `count` times in all, then type `keys`.
struct Step {
  const char* wait_for;
  int count;
  std::string keys;
};

void Play(PtySession& session, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    ASSERT_TRUE(session.WaitFor(step.wait_for, step.count))
        << "never saw " << step.count << " x \"" << step.wait_for << "\"; screen so far:\n"
        << session.output();
    session.Write(step.keys);
  }
}

std::string LastMessage(const TempRepo& repo) { return repo.Git({"log", "-1", "--format=%B"}); }

TEST(TerminalE2E, TypedAnswersMakeTheCommit) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  PtySession session(GitMsgBinary(), {}, repo.path(), repo.Env());
  Play(session, {
                    {kTypeQuestion, 1, "1\n"},
                    {kScopeQuestion, 1, "api\n"},
                    {kSubjectQuestion, 1, "add login\n"},
                    {kBodyQuestion, 1, "\n"},
                    {kBreakingChangeQuestion, 1, "\n"},
                    {kClosesQuestion, 1, "#3\n"},
                });
  ASSERT_FALSE(HasFatalFailure());
  RunResult result = session.Wait();
  EXPECT_EQ(result.exit_code, 0) << result.out;
  // The typed answer is echoed with its line end, and the "\n" the program
  // writes after it leaves an empty line before the next question.
  EXPECT_NE(result.out.find(std::string(kScopeQuestion) + "api\r\n\r\n" + kSubjectQuestion),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("] feat(api): add login"), std::string::npos) << result.out;
  EXPECT_EQ(LastMessage(repo), "feat(api): add login\n\nCloses fix #3\n\n");
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
}

TEST(TerminalE2E, EndOfInputKeyGivesOneEmptyAnswer) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string want_on_screen;
    std::string want_message;
  } cases[] = {
      {"at the scope: the scope alone is asked again",
       {{kTypeQuestion, 1, "1\n"},
        {kScopeQuestion, 1, kEndOfInput},
        {kScopeQuestion, 2, "api\n"},
        {kSubjectQuestion, 1, "add login\n"},
        {kBodyQuestion, 1, "\n"},
        {kBreakingChangeQuestion, 1, "\n"},
        {kClosesQuestion, 1, "#3\n"}},
       std::string(kScopeQuestion) + "\r\n" + kScopeQuestion + "api\r\n",
       "feat(api): add login\n\nCloses fix #3\n\n"},
      {"at the type: the list and the question again",
       {{kTypeQuestion, 1, kEndOfInput},
        {kTypeQuestion, 2, "fix\n"},
        {kScopeQuestion, 1, "ui\n"},
        {kSubjectQuestion, 1, "s\n"},
        {kBodyQuestion, 1, "\n"},
        {kBreakingChangeQuestion, 1, "\n"},
        {kClosesQuestion, 1, "\n"}},
       std::string(kTypeQuestion) + "\r\n[1] feat:\t", "fix(ui): s\n\n"},
      {"at the body: no body, and the next question",
       {{kTypeQuestion, 1, "1\n"},
        {kScopeQuestion, 1, "api\n"},
        {kSubjectQuestion, 1, "add login\n"},
        {kBodyQuestion, 1, kEndOfInput},
        {kBreakingChangeQuestion, 1, "old api gone\n"},
        {kClosesQuestion, 1, "\n"}},
       std::string(kBodyQuestion) + "\r\n" + kBreakingChangeQuestion,
       "feat(api): add login\n\nBREAKING CHANGE: old api gone\n\n"},
      {"after part of a line: the line goes on",
       {{kTypeQuestion, 1, "1\n"},
        {kScopeQuestion, 1, std::string("ap") + kEndOfInput},
        {"ap", 1, "i\n"},
        {kSubjectQuestion, 1, "add login\n"},
        {kBodyQuestion, 1, "\n"},
        {kBreakingChangeQuestion, 1, "\n"},
        {kClosesQuestion, 1, "\n"}},
       std::string(kScopeQuestion) + "api\r\n\r\n" + kSubjectQuestion,
       "feat(api): add login\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    repo.Stage("a.txt", "a\n");
    PtySession session(GitMsgBinary(), {}, repo.path(), repo.Env());
    Play(session, c.steps);
    // A question that never came leaves nothing to wait for.
    if (HasFatalFailure()) return;
    RunResult result = session.Wait();
    EXPECT_EQ(result.exit_code, 0) << result.out;
    EXPECT_NE(result.out.find(c.want_on_screen), std::string::npos) << result.out;
    EXPECT_EQ(LastMessage(repo), c.want_message);
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace gitmsg::e2e
