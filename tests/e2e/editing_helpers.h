#pragma once
// Helpers shared by the tests of answers edited on a terminal: the six
// questions answered key by key, a run in a fresh repository on a tmux
// screen, and a git that notes the calls made to it.

#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "tmux_screen.h"

namespace gitmsg::e2e {

using Keys = std::vector<std::string>;

// The repository's environment with TERM set.
Environment TerminalEnv(const TempRepo& repo, const std::string& term);

// Each of the six questions, asked once, answered with its keys.
std::vector<KeyStep> SixAnswers(const std::vector<Keys>& keys);
// The steps after the scope question: "sub", then empty optional answers.
std::vector<KeyStep> SubjectOnwards();

struct Outcome {
  std::string screen;   // the last screen
  std::string message;  // HEAD's message, or "" without a commit
  std::string errors;   // what git-msg wrote on its standard error
  RunResult result;
};

// Starts git-msg in a fresh repository with one file staged, on a screen
// `columns` by `rows`, and lets `drive` answer; then waits for the end.
// Standard error goes to a file, so the screen shows standard output only.
Outcome RunOnScreen(const std::string& term, int columns, int rows,
                    const std::function<void(TmuxScreen&)>& drive);

// The same, with `steps` played on a screen 50 rows high.
Outcome PlayInRepo(const std::string& term, int columns, const std::vector<KeyStep>& steps);

// A git that notes each call's arguments, a line each, before it runs the
// real one. Gives back the folder that holds it.
std::string CountingGit(const TempRepo& repo);
// The calls CountingGit noted, in order.
std::vector<std::string> Calls(const TempRepo& repo);

// TerminalEnv with the folder `bin` first on PATH.
Environment WithGitIn(const TempRepo& repo, const std::string& bin, const std::string& term);

// Commits a new file with `subject` as the whole message.
void CommitWithSubject(const TempRepo& repo, const std::string& file, const std::string& subject);

// Keys at random over an answer, and the answer they leave, worked out here
// one character at a time: `start` characters typed, then `count` keys,
// each a character typed or one of `moves` ("" types a character; Left,
// Right, BSpace, DC, Home and End move or erase one).
struct RandomEdit {
  Keys keys;
  std::string answer;
};
RandomEdit EditAtRandom(unsigned seed, int count, const std::vector<std::string>& characters,
                        const std::vector<std::string>& moves, size_t start);

}  // namespace gitmsg::e2e
