#pragma once
// A program in a tmux pane, for what only a terminal's screen shows: where
// the cursor went, what wrapped, what was erased. Each TmuxScreen runs its
// own tmux server, with no configuration but its own, on a socket in a
// scratch folder, and kills it when it goes.

#include <functional>
#include <string>
#include <vector>

#include "harness.h"

namespace gitmsg::e2e {

// How often `needle` stands in `haystack`, the copies not overlapping.
int Occurrences(const std::string& haystack, const std::string& needle);

// Wait until `wait_for` has been shown `count` times in all (spaces and row
// ends aside), then send `keys` with tmux's send-keys: key names such as "Left",
// "C-a", "BSpace" or "Enter", and any other word typed as it is.
struct KeyStep {
  std::string wait_for;
  int count;
  std::vector<std::string> keys;
};

class TmuxScreen {
 public:
  // Starts `argv` with exactly `env` in `cwd`, in a window `columns` wide.
  TmuxScreen(const std::vector<std::string>& argv, const std::string& cwd,
             const Environment& env, int columns, int rows = 50);
  ~TmuxScreen();
  TmuxScreen(const TmuxScreen&) = delete;
  TmuxScreen& operator=(const TmuxScreen&) = delete;

  void Keys(const std::vector<std::string>& keys);
  // Sends `bytes` to the program exactly, in one piece, as a terminal sends
  // a key's sequence: "\x1b[1;5D" reaches it as those six bytes.
  void Bytes(const std::string& bytes);
  // Pastes `text` as a terminal does: inside the bracketed-paste markers
  // when the program has asked for them, with each "\n" sent as "\r".
  void Paste(const std::string& text);
  // Plays the steps; fails the test and stops at a text that never showed.
  void Play(const std::vector<KeyStep>& steps);
  // Waits until `text` has been shown `count` times; false after kPatience.
  bool WaitFor(const std::string& text, int count = 1);
  // Waits until `holds` is true of Screen(); false after kPatience.
  bool WaitForScreen(const std::function<bool(const std::string&)>& holds);
  // The rows as the terminal shows them, without trailing blanks or rows.
  std::string Screen();
  // The same with the cells' colours and attributes as escape sequences.
  std::string StyledScreen();
  // Where the cursor stands: column and row from the top left, from 0.
  struct Cursor {
    int column = -1;
    int row = -1;
  };
  Cursor CursorAt();
  void Resize(int columns, int rows = 50);
  // Waits for the program to end: its exit status, or the signal that
  // ended it, and the last screen as `out`.
  RunResult Wait();

 private:
  std::string Tmux(const std::vector<std::string>& args);

  ScopedTempDir dir_;
  std::string socket_;
  std::string status_;  // where the program's end is noted
};

}  // namespace gitmsg::e2e
