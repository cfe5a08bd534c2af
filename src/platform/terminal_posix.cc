#include "platform/terminal.h"

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

namespace gitmsg {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr size_t kEndingCount = sizeof(kEndingSignals) / sizeof(kEndingSignals[0]);

// What the handlers need, set before they are installed and read by them
// alone while they are. Signal handlers may touch only these.
struct termios g_saved_modes {};
volatile sig_atomic_t g_raw = 0;
char g_undo[32] = {};
size_t g_undo_size = 0;
struct sigaction g_previous[kEndingCount] = {};
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_resumed = 0;
bool g_handlers_installed = false;

// Async-signal-safe calls only.
void RestoreFromHandler() {
  if (g_raw == 0) return;
  if (g_undo_size > 0) (void)!write(STDOUT_FILENO, g_undo, g_undo_size);
  (void)tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_modes);
  g_raw = 0;
}

void Unblock(int signal_number) {
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
}

// Puts the terminal back, then lets the signal do what it did before the
// editor took it: the default ends the process by it.
extern "C" void RestoreAndReraise(int signal_number) {
  int saved_errno = errno;
  RestoreFromHandler();
  for (size_t i = 0; i < kEndingCount; ++i) {
    if (kEndingSignals[i] == signal_number) sigaction(signal_number, &g_previous[i], nullptr);
  }
  Unblock(signal_number);
  raise(signal_number);
  errno = saved_errno;
}

extern "C" void RestoreAndStop(int signal_number) {
  int saved_errno = errno;
  RestoreFromHandler();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(signal_number, &stop, &ours);
  Unblock(signal_number);
  raise(signal_number);  // stops here until SIGCONT
  sigaction(signal_number, &ours, nullptr);
  errno = saved_errno;
}

extern "C" void NoteResize(int) { g_resized = 1; }
extern "C" void NoteResume(int) { g_resumed = 1; }

void Handle(int signal_number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait must end when the window changes or the process
  // goes on.
  sigaction(signal_number, &action, previous);
}

// The editor's handlers, installed once and kept: each does nothing while
// raw mode is off, but for the resize and resume notes, which are cleared
// when an answer starts.
void InstallHandlers() {
  if (g_handlers_installed) return;
  g_handlers_installed = true;
  for (size_t i = 0; i < kEndingCount; ++i) {
    struct sigaction previous {};
    sigaction(kEndingSignals[i], nullptr, &previous);
    // Under nohup and the like a signal is ignored on purpose; keep it so.
    if (previous.sa_handler == SIG_IGN) continue;
    Handle(kEndingSignals[i], RestoreAndReraise, &g_previous[i]);
  }
  struct sigaction previous {};
  sigaction(SIGTSTP, nullptr, &previous);
  if (previous.sa_handler != SIG_IGN) Handle(SIGTSTP, RestoreAndStop, nullptr);
  Handle(SIGWINCH, NoteResize, nullptr);
  Handle(SIGCONT, NoteResume, nullptr);
}

// The signals whose notes WaitForTerminal reads: held back but inside
// pselect, so that none comes between reading a note and waiting.
sigset_t NotedSignals() {
  sigset_t noted;
  sigemptyset(&noted);
  sigaddset(&noted, SIGWINCH);
  sigaddset(&noted, SIGCONT);
  return noted;
}

}  // namespace

bool TerminalCanEdit() {
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) return false;
  const char* term = getenv("TERM");
  return term != nullptr && *term != '\0' && strcmp(term, "dumb") != 0 &&
         strcmp(term, "emacs") != 0;
}

bool TerminalRewraps() {
  const char* term = getenv("TERM");
  if (term == nullptr) return true;
  // Set by terminals that re-wrap, and by tmux, which may run inside one
  // that does not: what is drawn on is theirs.
  for (const char* name : {"TMUX", "STY", "VTE_VERSION", "KITTY_WINDOW_ID", "ALACRITTY_WINDOW_ID",
                           "KONSOLE_VERSION", "WEZTERM_PANE", "TERM_PROGRAM"}) {
    if (getenv(name) != nullptr) return true;
  }
  if (strcmp(term, "st") == 0 || strncmp(term, "st-", 3) == 0) return false;
  if (getenv("MLTERM") != nullptr) return false;
  return !(getenv("XTERM_VERSION") != nullptr && strncmp(term, "xterm", 5) == 0 &&
           strcmp(term, "xterm-kitty") != 0);
}

WindowSize TerminalSize() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return {80, 24};
  return {size.ws_col, size.ws_row > 0 ? size.ws_row : 24};
}

bool EnterRawMode(std::string_view undo) {
  // Entered again after a stop by SIGSTOP, raw mode is still on: the modes
  // to put back are those saved the first time.
  struct termios modes = g_saved_modes;
  if (g_raw == 0 && tcgetattr(STDIN_FILENO, &modes) != 0) return false;
  struct termios raw = modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  sigset_t noted = NotedSignals();
  sigprocmask(SIG_BLOCK, &noted, nullptr);
  g_saved_modes = modes;
  g_undo_size = undo.size() < sizeof(g_undo) ? undo.size() : 0;
  memcpy(g_undo, undo.data(), g_undo_size);
  InstallHandlers();
  g_resumed = 0;
  // From the background this stops the process (SIGTTOU) until it is in
  // the foreground again, which is when the terminal is ours to set.
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) != 0) {
    sigprocmask(SIG_UNBLOCK, &noted, nullptr);
    return false;
  }
  g_raw = 1;
  return true;
}

void LeaveRawMode() {
  if (g_raw != 0) {
    (void)tcsetattr(STDIN_FILENO, TCSADRAIN, &g_saved_modes);
    g_raw = 0;
  }
  sigset_t noted = NotedSignals();
  sigprocmask(SIG_UNBLOCK, &noted, nullptr);
}

bool SignalForTyped(unsigned char byte) {
  if (g_raw == 0 || (g_saved_modes.c_lflag & ISIG) == 0) return false;
  const struct {
    int index;
    int signal_number;
  } kSignalCharacters[] = {{VINTR, SIGINT}, {VQUIT, SIGQUIT}, {VSUSP, SIGTSTP}};
  for (const auto& character : kSignalCharacters) {
    cc_t value = g_saved_modes.c_cc[character.index];
    if (value == _POSIX_VDISABLE || value != byte) continue;
    // To the whole foreground group, as the driver sends it (git too, where
    // git runs us as its hook); to this process alone where we are not in it.
    if (tcgetpgrp(STDIN_FILENO) == getpgrp()) {
      (void)kill(0, character.signal_number);
    } else {
      (void)raise(character.signal_number);
    }
    return true;
  }
  return false;
}

TerminalEvent WaitForTerminal(int timeout_ms) {
  sigset_t during_wait;
  sigprocmask(SIG_BLOCK, nullptr, &during_wait);
  sigdelset(&during_wait, SIGWINCH);
  sigdelset(&during_wait, SIGCONT);
  for (;;) {
    if (g_resumed != 0) {
      g_resumed = 0;
      g_resized = 0;  // the whole line is drawn again anyway
      return TerminalEvent::kResumed;
    }
    if (g_resized != 0) {
      g_resized = 0;
      return TerminalEvent::kResized;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(STDIN_FILENO, &readable);
    struct timespec limit {};
    limit.tv_sec = timeout_ms / 1000;
    limit.tv_nsec = static_cast<long>(timeout_ms % 1000) * 1000000L;
    int ready = pselect(STDIN_FILENO + 1, &readable, nullptr, nullptr,
                        timeout_ms < 0 ? nullptr : &limit, &during_wait);
    if (ready > 0) return TerminalEvent::kInput;
    if (ready == 0) return TerminalEvent::kTimeout;
    if (errno != EINTR) return TerminalEvent::kError;
  }
}

size_t ReadTerminal(char* buffer, size_t size) {
  for (;;) {
    ssize_t got = read(STDIN_FILENO, buffer, size);
    if (got > 0) return static_cast<size_t>(got);
    // With VMIN 1 a read gives back nothing only when the terminal is gone.
    if (got == 0 || errno != EINTR) return 0;
  }
}

}  // namespace gitmsg
