#pragma once
// A program in a real xterm, on an X server of its own (Xvfb, on a display
// it picks free), typed at through XTEST with xdotool as a user types: the
// keys go through xterm's own translation into bytes (its Meta, its
// modifyOtherKeys), which tmux would re-encode. The screen is read with
// xterm's print-immediate action, bound to F12, which writes the visible
// rows to a file. Both servers end, by their process ids, with the object
// or with the test's process.

#include <string>
#include <vector>

#include "harness.h"

namespace gitmsg::e2e {

class XtermScreen {
 public:
  // Whether Xvfb, xterm and xdotool are installed.
  static bool Available();

  // Starts `argv` with `env` (and xterm's XTERM_VERSION) in `cwd`, in an
  // xterm `columns` by `rows` with the X resources `resources` added
  // ("XTerm*metaSendsEscape: true").
  XtermScreen(const std::vector<std::string>& argv, const std::string& cwd,
              const Environment& env, const std::vector<std::string>& resources,
              int columns = 80, int rows = 24);
  ~XtermScreen();
  XtermScreen(const XtermScreen&) = delete;
  XtermScreen& operator=(const XtermScreen&) = delete;

  // Whether the server and the window are up.
  bool Ready() const { return !window_.empty(); }
  // Why not, when not.
  const std::string& Why() const { return why_; }
  // Types `text`, a character at a time.
  void Type(const std::string& text);
  // Presses keys named as xdotool names them: "Return", "ctrl+a", "alt+b".
  void Key(const std::vector<std::string>& keys);
  // Resizes the window to `columns` by `rows` cells.
  void Resize(int columns, int rows = 24);
  // The visible rows, without trailing blanks.
  std::string Screen();
  // Waits until the screen, spaces and row ends aside, holds `text`.
  bool WaitFor(const std::string& text);
  // Waits for the program to end: its exit status as the shell gives it
  // (128 and the signal's number for a signal), or -1 after kPatience.
  int WaitForStatus();

 private:
  void Launch(const std::vector<std::string>& argv, const std::string& cwd,
              const Environment& env, const std::vector<std::string>& resources, int columns,
              int rows);
  RunResult Xdotool(const std::vector<std::string>& args);

  ScopedTempDir dir_;
  int xvfb_pid_ = -1;
  int xterm_pid_ = -1;
  std::string display_;
  std::string window_;
  std::string why_;
};

}  // namespace gitmsg::e2e
