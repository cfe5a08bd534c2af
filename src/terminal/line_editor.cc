#include "terminal/line_editor.h"

#include <new>

#include "platform/output.h"
#include "platform/terminal.h"
#include "terminal/key_actions.h"
#include "terminal/layout.h"

namespace gitmsg {
namespace {

// Bracketed paste on and autowrap off while a line is edited
// (terminal/screen.h says why), and the two undone: on every way out,
// through raw mode's undo.
constexpr const char* kModesOn = "\x1b[?2004h\x1b[?7l";
constexpr const char* kModesOff = "\x1b[?2004l\x1b[?7h";
// How long an ESC waits for the rest of a key before it is the Escape key
// alone. Sequences from a terminal arrive together; this only has to cover
// a slow link between their bytes.
constexpr int kEscapeWaitMs = 100;
constexpr size_t kReadSize = 4096;

void TakeWindowSize(EditState& state) {
  WindowSize size = TerminalSize();
  state.columns = size.columns;
  state.rows = size.rows;
}

void WriteOutput(const KeyAction& action) {
  if (!action.output.empty()) Out(action.output);
}

// Leaves the cursor where a terminal's own echo would have: after Enter at
// the start of the next row; after Ctrl-D right after the prompt. The line
// is drawn a last time as output is, wrapped by the terminal.
void Finish(EditState& state, EditStep how) {
  if (how == EditStep::kEndOfInput) state.model = LineModel();
  const std::string& text = state.model.text();
  Layout layout = LayOut(state.prompt, text, {text.size()}, state.columns);
  std::string bytes = kAutowrapOn;
  bytes += state.screen.Draw(layout, layout.positions.front(), state.rows, true);
  bytes += how == EditStep::kEnter ? LeaveLine(layout) : BackToRowEnd(layout, state.columns);
  Out(bytes);
}

// What the terminal reported besides keys; false when it cannot go on.
bool HandleEvent(EditState& state, TerminalEvent event) {
  switch (event) {
    case TerminalEvent::kInput:
    case TerminalEvent::kError:
      break;
    case TerminalEvent::kTimeout:
      if (std::optional<Key> key = state.keys.Flush()) {
        // A key made of what was pending alone is never a line end.
        WriteOutput(ApplyKey(state, *key));
      }
      break;
    case TerminalEvent::kResized: {
      TakeWindowSize(state);
      state.screen.Resized(state.columns, TerminalRewraps());
      break;
    }
    case TerminalEvent::kResumed:
      // Stopped, the shell had the terminal; the line goes on below
      // whatever it printed.
      if (!EnterRawMode(kModesOff)) return false;
      Out(kModesOn);
      TakeWindowSize(state);
      state.screen.Forget();
      break;
  }
  return true;
}

ReadEnd EditUntilEnd(EditState& state) {
  char buffer[kReadSize];
  for (;;) {
    bool changed = false;
    while (std::optional<Key> key = state.keys.Next()) {
      // Ctrl-C, Ctrl-\ and Ctrl-Z sent as sequences act as typed bytes would.
      if (key->control != 0 && SignalForTyped(key->control)) continue;
      KeyAction action = ApplyKey(state, *key);
      WriteOutput(action);
      EditStep step = action.step;
      if (step != EditStep::kGoOn) {
        Finish(state, step);
        return step == EditStep::kEnter ? ReadEnd::kNewline : ReadEnd::kEndOfInput;
      }
      changed = true;
    }
    if (changed) Out(DrawLine(state));
    TerminalEvent event = WaitForTerminal(state.keys.HasPending() ? kEscapeWaitMs : -1);
    if (event == TerminalEvent::kInput) {
      size_t got = ReadTerminal(buffer, sizeof buffer);
      if (got == 0) return ReadEnd::kError;
      state.keys.Feed(std::string_view(buffer, got));
      continue;
    }
    if (event == TerminalEvent::kError || !HandleEvent(state, event)) return ReadEnd::kError;
    Out(DrawLine(state));
  }
}

}  // namespace

std::unique_ptr<LineEditor> LineEditor::ForTerminal() {
  if (!TerminalCanEdit()) return nullptr;
  std::unique_ptr<EditState> state(new (std::nothrow) EditState());
  if (state == nullptr) return nullptr;
  return std::unique_ptr<LineEditor>(new (std::nothrow) LineEditor(std::move(state)));
}

LineEditor::LineEditor(std::unique_ptr<EditState> state) : state_(std::move(state)) {}

LineEditor::~LineEditor() = default;

// A line is the one thing whose size the user decides, so this is where
// running out of memory for an answer becomes a value.
ReadEnd LineEditor::ReadLine(std::string_view prompt, const LineOffer& offer,
                             std::string& line) {
  line.clear();
  ReadEnd end = ReadEnd::kNoMemory;
  try {
    end = ReadLineOrThrow(prompt, offer, line);
  } catch (const std::bad_alloc&) {
    Out(kModesOff);
    LeaveRawMode();
    std::string().swap(line);
  }
  EditState& state = *state_;
  state.model = LineModel();
  state.offer = nullptr;
  state.words.clear();
  state.walked.clear();
  return end;
}

ReadEnd LineEditor::ReadLineOrThrow(std::string_view prompt, const LineOffer& offer,
                                    std::string& line) {
  EditState& state = *state_;
  state.prompt = prompt;
  state.offer = &offer;
  state.words_loaded = false;
  state.walk_at = 0;
  if (!EnterRawMode(kModesOff)) return ReadEnd::kError;
  Out(kModesOn);
  state.screen.Forget();
  TakeWindowSize(state);
  Out(DrawLine(state));
  ReadEnd end = EditUntilEnd(state);
  Out(kModesOff);
  LeaveRawMode();
  if (end == ReadEnd::kNewline) line = state.model.text();
  return end;
}

}  // namespace gitmsg
