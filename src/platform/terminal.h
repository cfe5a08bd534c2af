#pragma once
// The terminal on standard input and output, as the line editor needs it:
// whether there is one to edit on, its size, its raw mode, and waiting for
// its keys.
//
// Raw mode hands over keys byte by byte, echoes nothing and leaves output
// as it is written; Ctrl-C, Ctrl-\ and Ctrl-Z still send their signals.
// While it is on, the modes saved when it began are put back on every way
// out, and `undo` (bytes that turn off what the editor turned on, such as
// bracketed paste) is written first: by LeaveRawMode, and from the handler
// of SIGINT, SIGTERM, SIGHUP and SIGQUIT, after which the signal takes its
// course as it would have without us (the process dies by it). On SIGTSTP
// the modes are put back and the process stops; once it goes on,
// WaitForTerminal reports kResumed and the caller enters raw mode again,
// which waits, stopped, until the process is in the foreground, and
// redraws. A change of the window's size is reported as kResized.
//
// On Windows the console edits lines itself: TerminalCanEdit is false and
// nothing else here may be called.

#include <cstddef>
#include <string_view>

namespace gitmsg {

// Standard input and output are both terminals, and TERM names one that
// draws: set, not empty, and neither "dumb" nor "emacs".
bool TerminalCanEdit();

// Whether the terminal re-wraps the rows on the screen when its window
// changes size, as tmux, kitty, alacritty, VTE and most do, or keeps them
// as they are, cut at the window's edge, as xterm, st and mlterm do. Told
// from TERM and from what those three set in their programs' environment
// (with nothing in between that re-wraps); otherwise true.
bool TerminalRewraps();

struct WindowSize {
  int columns;
  int rows;
};
// The window's size; 80 by 24 where the terminal does not tell.
WindowSize TerminalSize();

// `undo` must stay valid until LeaveRawMode and be at most 31 bytes. Gives
// back false, changing nothing, when the modes cannot be set.
bool EnterRawMode(std::string_view undo);
void LeaveRawMode();

// Does what the terminal's driver does when the interrupt, quit or suspend
// character of the modes saved is typed (Ctrl-C, Ctrl-\, Ctrl-Z as a
// rule), for `byte` that reached us inside a sequence: the signal goes to
// the process group in the foreground, whose handlers (ours among them)
// restore the terminal first. Gives back whether `byte` was one of them;
// after a stop, it gives back once the process goes on. Only in raw mode.
bool SignalForTyped(unsigned char byte);

enum class TerminalEvent {
  kInput,    // bytes are there to read
  kTimeout,  // none came in time
  kResized,  // the window changed size
  kResumed,  // the process went on after a stop; raw mode is off
  kError,    // the terminal cannot be waited on any more
};

// Waits for one of the events, at most `timeout_ms` milliseconds (-1: no
// limit). A resize or a resume that came before the call is reported at
// once.
TerminalEvent WaitForTerminal(int timeout_ms);

// Reads what the terminal has, up to `size` bytes: how many, or 0 when the
// terminal has gone (a hang-up or a read error).
size_t ReadTerminal(char* buffer, size_t size);

}  // namespace gitmsg
