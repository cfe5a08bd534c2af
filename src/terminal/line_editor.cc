#include "terminal/line_editor.h"

#include <new>

#include "platform/output.h"
#include "platform/terminal.h"
#include "terminal/completion.h"
#include "terminal/layout.h"

namespace gitmsg {
namespace {

constexpr const char* kPasteOn = "\x1b[?2004h";
constexpr const char* kPasteOff = "\x1b[?2004l";
// How long an ESC waits for the rest of a key before it is the Escape key
// alone. Sequences from a terminal arrive together; this only has to cover
// a slow link between their bytes.
constexpr int kEscapeWaitMs = 100;
constexpr size_t kReadSize = 4096;

}  // namespace

std::unique_ptr<LineEditor> LineEditor::ForTerminal() {
  if (!TerminalCanEdit()) return nullptr;
  return std::unique_ptr<LineEditor>(new (std::nothrow) LineEditor());
}

// A line is the one thing whose size the user decides, so this is where
// running out of memory for an answer becomes a value.
ReadEnd LineEditor::ReadLine(std::string_view prompt, const LineOffer& offer,
                             std::string& line) {
  line.clear();
  offer_ = &offer;
  words_.clear();
  words_loaded_ = false;
  walked_.clear();
  walk_at_ = 0;
  ReadEnd end = ReadEnd::kNoMemory;
  try {
    end = ReadLineOrThrow(prompt, line);
  } catch (const std::bad_alloc&) {
    LeaveRawMode();
    Out(kPasteOff);
    model_ = LineModel();
    std::string().swap(line);
  }
  offer_ = nullptr;
  return end;
}

ReadEnd LineEditor::ReadLineOrThrow(std::string_view prompt, std::string& line) {
  if (!EnterRawMode(kPasteOff)) return ReadEnd::kError;
  Out(kPasteOn);
  prompt_ = prompt;
  model_ = LineModel();
  screen_.Forget();
  WindowSize size = TerminalSize();
  columns_ = size.columns;
  rows_ = size.rows;
  Draw();
  ReadEnd end = EditUntilEnd();
  Out(kPasteOff);
  LeaveRawMode();
  if (end == ReadEnd::kNewline) line = model_.text();
  model_ = LineModel();
  return end;
}

ReadEnd LineEditor::EditUntilEnd() {
  char buffer[kReadSize];
  for (;;) {
    bool changed = false;
    while (std::optional<Key> key = keys_.Next()) {
      Step step = Apply(*key);
      if (step != Step::kGoOn) {
        Finish(step);
        return step == Step::kEnter ? ReadEnd::kNewline : ReadEnd::kEndOfInput;
      }
      changed = true;
    }
    if (changed) Draw();
    switch (WaitForTerminal(keys_.HasPending() ? kEscapeWaitMs : -1)) {
      case TerminalEvent::kInput: {
        size_t got = ReadTerminal(buffer, sizeof buffer);
        if (got == 0) return ReadEnd::kError;
        keys_.Feed(std::string_view(buffer, got));
        break;
      }
      case TerminalEvent::kTimeout:
        if (std::optional<Key> key = keys_.Flush()) {
          // A key made of what was pending alone is never a line end.
          (void)Apply(*key);
          Draw();
        }
        break;
      case TerminalEvent::kResized: {
        WindowSize size = TerminalSize();
        columns_ = size.columns;
        rows_ = size.rows;
        Layout layout = LayOut(prompt_, model_.text(), {model_.cursor()}, columns_);
        screen_.Rewrapped(layout.positions.front());
        Draw();
        break;
      }
      case TerminalEvent::kResumed: {
        // Stopped, the shell had the terminal; the line goes on below
        // whatever it printed.
        if (!EnterRawMode(kPasteOff)) return ReadEnd::kError;
        Out(kPasteOn);
        WindowSize size = TerminalSize();
        columns_ = size.columns;
        rows_ = size.rows;
        screen_.Forget();
        Draw();
        break;
      }
      case TerminalEvent::kError:
        return ReadEnd::kError;
    }
  }
}

void LineEditor::Draw() {
  Layout layout = LayOut(prompt_, model_.text(), {model_.cursor()}, columns_);
  Out(screen_.Draw(layout, layout.positions.front(), rows_));
}

// Leaves the cursor where a terminal's own echo would have: after Enter at
// the start of the next row; after Ctrl-D right after the prompt.
void LineEditor::Finish(Step how) {
  if (how == Step::kEndOfInput) model_ = LineModel();
  Layout layout = LayOut(prompt_, model_.text(), {model_.text().size()}, columns_);
  std::string bytes = screen_.Draw(layout, layout.end, rows_);
  bytes += how == Step::kEnter ? LeaveLine(layout) : BackToRowEnd(layout, columns_);
  Out(bytes);
}

LineEditor::Step LineEditor::Apply(const Key& key) {
  const Modifiers& with = key.modifiers;
  bool by_word = with.ctrl || with.alt;
  switch (key.name) {
    case KeyName::kText:
      if (!with.alt) {
        model_.Insert(key.text);
      } else if (key.text == "b" || key.text == "B") {
        model_.MoveWordLeft();
      } else if (key.text == "f" || key.text == "F") {
        model_.MoveWordRight();
      } else if (key.text == "d" || key.text == "D") {
        model_.DeleteWordAfter();
      }
      return Step::kGoOn;
    case KeyName::kEnter:
      return Step::kEnter;
    case KeyName::kTab:
      if (!by_word) Complete();
      return Step::kGoOn;
    case KeyName::kBackspace:
      with.alt ? model_.DeleteWordBefore() : model_.DeleteBefore();
      return Step::kGoOn;
    case KeyName::kDelete:
      by_word ? model_.DeleteWordAfter() : model_.DeleteAfter();
      return Step::kGoOn;
    case KeyName::kLeft:
      by_word ? model_.MoveWordLeft() : model_.MoveLeft();
      return Step::kGoOn;
    case KeyName::kRight:
      by_word ? model_.MoveWordRight() : model_.MoveRight();
      return Step::kGoOn;
    case KeyName::kUp:
      if (!by_word) Walk(+1);
      return Step::kGoOn;
    case KeyName::kDown:
      if (!by_word) Walk(-1);
      return Step::kGoOn;
    case KeyName::kHome:
      model_.MoveHome();
      return Step::kGoOn;
    case KeyName::kEnd:
      model_.MoveEnd();
      return Step::kGoOn;
    case KeyName::kControl:
      return with.alt ? Step::kGoOn : ApplyControl(key.letter);
    case KeyName::kNone:
      return Step::kGoOn;
  }
  return Step::kGoOn;
}

LineEditor::Step LineEditor::ApplyControl(char letter) {
  switch (letter) {
    case 'a': model_.MoveHome(); break;
    case 'b': model_.MoveLeft(); break;
    case 'd':
      // The end of the input only on an empty line, as a shell has it.
      if (model_.text().empty()) return Step::kEndOfInput;
      model_.DeleteAfter();
      break;
    case 'e': model_.MoveEnd(); break;
    case 'f': model_.MoveRight(); break;
    case 'k': model_.DeleteToEnd(); break;
    case 'l':
      Out(kClearScreen);
      screen_.Forget();
      break;
    case 'n': Walk(-1); break;
    case 'p': Walk(+1); break;
    case 'u': model_.DeleteAll(); break;
    case 'w': model_.DeleteSpacedWordBefore(); break;
    default: break;
  }
  return Step::kGoOn;
}

const std::vector<std::string>& LineEditor::Words() {
  if (!words_loaded_ && offer_ != nullptr && offer_->words) {
    for (const std::string& word : offer_->words()) {
      if (IsOfferable(word)) words_.push_back(word);
    }
    words_loaded_ = true;
  }
  return words_;
}

void LineEditor::Complete() {
  if (Words().empty()) return;
  std::string_view typed(model_.text().data(), model_.cursor());
  Completion completion = gitmsg::Complete(typed, words_);
  if (!completion.insert.empty()) {
    model_.Insert(completion.insert);
    return;
  }
  if (completion.list.empty()) return;
  // Several words go on from here alike: list them under the answer, then
  // draw the question and the answer again below.
  Layout layout = LayOut(prompt_, model_.text(), {}, columns_);
  std::string bytes = screen_.Draw(layout, layout.end, rows_) + LeaveLine(layout);
  for (size_t i = 0; i < completion.list.size(); ++i) {
    if (i > 0) bytes += "  ";
    bytes += completion.list[i];
  }
  bytes += "\r\n";
  Out(bytes);
  screen_.Forget();
}

void LineEditor::Walk(int step) {
  if (offer_ == nullptr || !offer_->walk || Words().empty()) return;
  if (walked_.empty()) {
    walked_.push_back(model_.text());
    walked_.insert(walked_.end(), words_.begin(), words_.end());
  }
  if ((step < 0 && walk_at_ == 0) || (step > 0 && walk_at_ + 1 >= walked_.size())) return;
  walked_[walk_at_] = model_.text();
  walk_at_ = step > 0 ? walk_at_ + 1 : walk_at_ - 1;
  model_.Replace(walked_[walk_at_]);
}

}  // namespace gitmsg
