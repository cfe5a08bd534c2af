/*
 * Scripts keys, runs git-msg on a tmux screen and gathers what the run left behind. RunOnScreen
 * does the work, from staging a file to reading the commit and the error file after the end, and
 * PlayInRepo only feeds it fixed steps. CountingGit, WithGitIn and Calls belong together: the
 * script, its place on PATH and the file it writes are tied by the home of one repository.
 * EditAtRandom keeps its own model of the line, so its answer does not depend on the editor under
 * test.
 */
#include "editing_helpers.h"

#include <sys/stat.h>

#include <random>
#include <sstream>

#include <gtest/gtest.h>

namespace gitmsg::e2e {

Environment TerminalEnv(const TempRepo& repo, const std::string& term) {
  Environment env = repo.Env();
  SetEnv(env, "TERM", term);
  return env;
}

// Takes at most six lists of keys, matched to the questions in order; fewer leave the later
// questions unanswered.
std::vector<KeyStep> SixAnswers(const std::vector<Keys>& keys) {
  const char* questions[] = {kTypeQuestion, kScopeQuestion, kSubjectQuestion,
                             kBodyQuestion, kBreakingChangeQuestion, kClosesQuestion};
  std::vector<KeyStep> steps;
  for (size_t i = 0; i < keys.size(); ++i) steps.push_back({questions[i], 1, keys[i]});
  return steps;
}

std::vector<KeyStep> SubjectOnwards() {
  return {{kSubjectQuestion, 1, {"sub", "Enter"}},
          {kBodyQuestion, 1, {"Enter"}},
          {kBreakingChangeQuestion, 1, {"Enter"}},
          {kClosesQuestion, 1, {"Enter"}}};
}

Outcome RunOnScreen(const std::string& term, int columns, int rows,
                    const std::function<void(TmuxScreen&)>& drive) {
  TempRepo repo;
  repo.Stage("a.txt", "a\n");
  std::string errors = repo.home() + "/stderr";
  // The binary is $0 and the error file $1, so neither path needs quoting inside the script. exec
  // puts git-msg in the shell's place.
  TmuxScreen screen({"/bin/sh", "-c", "exec \"$0\" 2>\"$1\"", GitMsgBinary(), errors},
                    repo.path(), TerminalEnv(repo, term), columns, rows);
  drive(screen);
  Outcome outcome;
  outcome.result = screen.Wait();
  outcome.screen = outcome.result.out;
  outcome.message = repo.HasCommit() ? repo.StoredMessage() : "";
  outcome.errors = ReadFile(errors);
  EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  return outcome;
}

Outcome PlayInRepo(const std::string& term, int columns, const std::vector<KeyStep>& steps) {
  return RunOnScreen(term, columns, 50, [&steps](TmuxScreen& screen) { screen.Play(steps); });
}

std::string CountingGit(const TempRepo& repo) {
  std::string bin = repo.home() + "/bin";
  EXPECT_EQ(mkdir(bin.c_str(), 0755), 0);
  WriteFile(bin + "/git",
            "#!/bin/sh\nprintf '%s\\n' \"$*\" >>'" + repo.home() + "/calls'\nexec /usr/bin/git \"$@\"\n",
            0755);
  return bin;
}

// Calls are told apart by lines, so an argument holding a newline would count as a further call.
std::vector<std::string> Calls(const TempRepo& repo) {
  std::vector<std::string> calls;
  std::istringstream noted(ReadFile(repo.home() + "/calls"));
  for (std::string call; std::getline(noted, call);) calls.push_back(call);
  return calls;
}

Environment WithGitIn(const TempRepo& repo, const std::string& bin, const std::string& term) {
  Environment env = TerminalEnv(repo, term);
  SetEnv(env, "PATH", bin + ":/usr/bin:/bin");
  return env;
}

void CommitWithSubject(const TempRepo& repo, const std::string& file, const std::string& subject) {
  repo.Stage(file, file + "\n");
  repo.Git({"commit", "-q", "-m", subject});
}

RandomEdit EditAtRandom(unsigned seed, int count, const std::vector<std::string>& characters,
                        const std::vector<std::string>& moves, size_t start) {
  // The engine's numbers are fixed by the standard and used with a plain remainder, so a seed
  // gives the same keys everywhere.
  std::mt19937 random(seed);
  std::vector<std::string> line;
  RandomEdit edit;
  for (size_t i = 0; i < start; ++i) {
    line.push_back(characters[i % characters.size()]);
    edit.keys.push_back(line.back());
  }
  size_t cursor = line.size();
  for (int i = 0; i < count; ++i) {
    const std::string& move = moves[random() % moves.size()];
    if (move.empty()) {
      const std::string& character = characters[random() % characters.size()];
      // The cursor counts characters, not bytes, and stays between 0 and line.size(). Typing
      // inserts at it and steps past.
      line.insert(line.begin() + static_cast<long>(cursor++), character);
      edit.keys.push_back(character);
      continue;
    }
    // The key is sent even where it can do nothing, such as Left at the start; the checks below
    // then leave the model unchanged. In "ab" with the cursor at 1, BSpace leaves "b" and cursor
    // 0, while DC leaves "a" and cursor 1.
    edit.keys.push_back(move);
    if (move == "Left" && cursor > 0) --cursor;
    if (move == "Right" && cursor < line.size()) ++cursor;
    if (move == "BSpace" && cursor > 0) line.erase(line.begin() + static_cast<long>(--cursor));
    if (move == "DC" && cursor < line.size()) line.erase(line.begin() + static_cast<long>(cursor));
    if (move == "Home") cursor = 0;
    if (move == "End") cursor = line.size();
  }
  for (const std::string& character : line) edit.answer += character;
  return edit;
}

}  // namespace gitmsg::e2e
