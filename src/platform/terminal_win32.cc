#include "platform/terminal.h"

namespace gitmsg {

// The Windows console edits a line itself (ReadConsoleW), with its own keys
// and history, so answers are read as from a pipe and nothing below is
// called.
bool TerminalCanEdit() { return false; }

bool TerminalRewraps() { return true; }

WindowSize TerminalSize() { return {80, 24}; }

bool EnterRawMode(std::string_view) { return false; }

void LeaveRawMode() {}

bool SignalForTyped(unsigned char) { return false; }

TerminalEvent WaitForTerminal(int) { return TerminalEvent::kError; }

size_t ReadTerminal(char*, size_t) { return 0; }

}  // namespace gitmsg
