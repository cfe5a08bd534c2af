#include "terminal/key_actions.h"

#include <string>
#include <vector>

#include "terminal/completion.h"
#include "terminal/layout.h"

namespace gitmsg {
namespace {

const std::vector<std::string>& Words(EditState& state) {
  if (!state.words_loaded && state.offer != nullptr && state.offer->words) {
    for (const std::string& word : state.offer->words()) {
      if (IsOfferable(word)) state.words.push_back(word);
    }
    state.words_loaded = true;
  }
  return state.words;
}

// Gives back what it draws below the answer; empty when it inserted or
// found nothing.
std::string CompleteWord(EditState& state) {
  if (Words(state).empty()) return {};
  std::string_view typed(state.model.text().data(), state.model.cursor());
  Completion completion = Complete(typed, state.words);
  if (!completion.insert.empty()) {
    state.model.Insert(completion.insert);
    return {};
  }
  if (completion.list.empty()) return {};
  // Several words go on from here alike: list them under the answer, then
  // the question and the answer are drawn again below.
  std::string bytes = DrawLine(state, true);
  bytes += LeaveLine(LayOut(state.prompt, state.model.text(), {}, state.columns));
  bytes += kAutowrapOn;  // the list wraps as the terminal wraps it
  for (size_t i = 0; i < completion.list.size(); ++i) {
    if (i > 0) bytes += "  ";
    bytes += completion.list[i];
  }
  bytes += "\r\n";
  bytes += kAutowrapOff;
  state.screen.Forget();
  return bytes;
}

void Walk(EditState& state, int step) {
  if (state.offer == nullptr) return;
  std::vector<std::string>& walked = state.walked;
  if (walked.empty()) {
    static const std::vector<std::string> kNone;
    const LineOffer& offer = *state.offer;
    const std::vector<std::string>& recalled = offer.recalled ? offer.recalled() : kNone;
    std::vector<std::string> lines = WalkedLines(recalled, offer.walk ? Words(state) : kNone);
    if (lines.empty()) return;
    walked.push_back(state.model.text());
    walked.insert(walked.end(), lines.begin(), lines.end());
  }
  size_t& at = state.walk_at;
  if ((step < 0 && at == 0) || (step > 0 && at + 1 >= walked.size())) return;
  walked[at] = state.model.text();
  at = step > 0 ? at + 1 : at - 1;
  state.model.Replace(walked[at]);
}

void ApplyAltCharacter(LineModel& model, std::string_view character) {
  if (character == "b" || character == "B") {
    model.MoveWordLeft();
  } else if (character == "f" || character == "F") {
    model.MoveWordRight();
  } else if (character == "d" || character == "D") {
    model.DeleteWordAfter();
  }
}

KeyAction ApplyControl(EditState& state, char letter) {
  LineModel& model = state.model;
  switch (letter) {
    case 'a': model.MoveHome(); break;
    case 'b': model.MoveLeft(); break;
    case 'd':
      // The end of the input only on an empty line, as a shell has it.
      if (model.text().empty()) return {EditStep::kEndOfInput, {}};
      model.DeleteAfter();
      break;
    case 'e': model.MoveEnd(); break;
    case 'f': model.MoveRight(); break;
    case 'k': model.DeleteToEnd(); break;
    case 'l':
      state.screen.Forget();
      return {EditStep::kGoOn, kClearScreen};
    case 'n': Walk(state, -1); break;
    case 'p': Walk(state, +1); break;
    case 'u': model.DeleteAll(); break;
    case 'w': model.DeleteSpacedWordBefore(); break;
    default: break;
  }
  return {};
}

}  // namespace

// Shift with a key does what the key does alone; Ctrl or Alt with a move or
// an erase takes a word; any other modifier on a key that means nothing
// with it leaves the key doing nothing.
KeyAction ApplyKey(EditState& state, const Key& key) {
  LineModel& model = state.model;
  bool by_word = key.modifiers.ctrl || key.modifiers.alt;
  switch (key.name) {
    case KeyName::kText:
      if (key.modifiers.alt) {
        ApplyAltCharacter(model, key.text);
      } else {
        model.Insert(key.text);
      }
      break;
    case KeyName::kEnter: return {EditStep::kEnter, {}};
    case KeyName::kTab:
      if (!by_word) return {EditStep::kGoOn, CompleteWord(state)};
      break;
    case KeyName::kBackspace:
      if (key.modifiers.alt) {
        model.DeleteWordBefore();
      } else {
        model.DeleteBefore();
      }
      break;
    case KeyName::kDelete:
      if (by_word) {
        model.DeleteWordAfter();
      } else {
        model.DeleteAfter();
      }
      break;
    case KeyName::kLeft:
      if (by_word) {
        model.MoveWordLeft();
      } else {
        model.MoveLeft();
      }
      break;
    case KeyName::kRight:
      if (by_word) {
        model.MoveWordRight();
      } else {
        model.MoveRight();
      }
      break;
    case KeyName::kUp:
      if (!by_word) Walk(state, +1);
      break;
    case KeyName::kDown:
      if (!by_word) Walk(state, -1);
      break;
    case KeyName::kHome: model.MoveHome(); break;
    case KeyName::kEnd: model.MoveEnd(); break;
    case KeyName::kControl:
      if (!key.modifiers.alt) return ApplyControl(state, key.letter);
      break;
    case KeyName::kNone: break;
  }
  return {};
}

std::string DrawLine(EditState& state, bool cursor_at_end) {
  size_t cursor = cursor_at_end ? state.model.text().size() : state.model.cursor();
  Layout layout = LayOut(state.prompt, state.model.text(), {cursor}, state.columns);
  return state.screen.Draw(layout, layout.positions.front(), state.rows);
}

}  // namespace gitmsg
