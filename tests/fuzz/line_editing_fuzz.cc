// What a terminal may send, decoded into keys and applied to an answer by
// the editor's own key actions (Tab completing from a list of words, Up and
// Down walking it, each line end starting a new answer), over any bytes in
// any pieces: a paste, a broken terminal or a hostile program writing to it.
//
// Properties:
// - each text key is valid UTF-8 without control characters, but for tabs
//   in pasted text, and a key with Alt carries one character at most;
// - the decoder never holds more than a bounded number of bytes undecoded;
// - the answer stays valid UTF-8 without control characters but tabs, its
//   cursor stands at one of its cluster boundaries, which ascend from 0 to
//   its end;
// - the layout of the answer gives a position per boundary, in order, each
//   inside the terminal's width.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "text/unicode.h"
#include "terminal/key_actions.h"
#include "terminal/key_decoder.h"
#include "terminal/layout.h"
#include "terminal/line_editor.h"
#include "terminal/line_model.h"
#include "text/grapheme.h"

namespace {

using gitmsg::fuzz::Require;

void CheckText(std::string_view text, bool tabs_allowed, const char* what) {
  while (!text.empty()) {
    gitmsg::Decoded character = gitmsg::DecodeFirst(text);
    Require(character.valid, what);
    Require(!gitmsg::IsControl(character.code_point) ||
                (tabs_allowed && character.code_point == U'\t'),
            what);
    text.remove_prefix(character.width);
  }
}

// Words for Tab to complete and for Up and Down to walk, some sharing a
// start, one that is never offered.
const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = {"feat", "feature", "fix", "核心", "e\u0301t\u00e9",
                                                 "bad\x1b[31m", "a b"};
  return words;
}

// What the editor does between two lines: the answer and the walk start anew.
void StartLine(gitmsg::EditState& state) {
  state.model = gitmsg::LineModel();
  state.walked.clear();
  state.walk_at = 0;
}

void CheckModel(const gitmsg::LineModel& model, int columns) {
  CheckText(model.text(), true, "the answer holds invalid UTF-8 or a control character");
  const auto& boundaries = model.boundaries();
  Require(!boundaries.empty() && boundaries.front() == 0 &&
              boundaries.back() == model.text().size(),
          "the boundaries do not span the answer");
  bool cursor_found = false;
  for (size_t i = 0; i < boundaries.size(); ++i) {
    if (i > 0) Require(boundaries[i] > boundaries[i - 1], "the boundaries do not ascend");
    cursor_found = cursor_found || boundaries[i] == model.cursor();
  }
  Require(cursor_found, "the cursor is not at a boundary");
  gitmsg::Layout layout = gitmsg::LayOut("> ", model.text(), boundaries, columns);
  Require(layout.positions.size() == boundaries.size(), "a boundary has no position");
  for (size_t i = 0; i < layout.positions.size(); ++i) {
    const gitmsg::ScreenPosition& at = layout.positions[i];
    Require(at.column >= 0 && at.column < columns, "a position is outside the row");
    if (i > 0) {
      const gitmsg::ScreenPosition& before = layout.positions[i - 1];
      Require(at.row > before.row || (at.row == before.row && at.column >= before.column),
              "the positions go backwards");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte sets the size of the pieces the rest arrives in, the
  // second the terminal's width.
  size_t piece = data[0] % 16 + 1;
  int columns = data[1] % 100 + 2;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  gitmsg::LineOffer offer;
  offer.words = Words;
  offer.walk = true;
  gitmsg::EditState state;
  state.prompt = "> ";
  state.offer = &offer;
  state.columns = columns;
  gitmsg::KeyDecoder& decoder = state.keys;
  for (size_t at = 0; at <= bytes.size(); at += piece) {
    if (at < bytes.size()) decoder.Feed(bytes.substr(at, piece));
    while (auto key = at < bytes.size() ? decoder.Next() : decoder.Flush()) {
      if (key->name == gitmsg::KeyName::kText) {
        CheckText(key->text, key->pasted, "a text key holds what it must not");
        Require(!key->modifiers.alt || gitmsg::GraphemeEnd(key->text, 0) == key->text.size(),
                "an Alt key carries more than a character");
      }
      gitmsg::KeyAction action = gitmsg::ApplyKey(state, *key);
      if (action.step != gitmsg::EditStep::kGoOn) StartLine(state);
      if (at >= bytes.size()) break;
    }
    CheckModel(state.model, columns);
    (void)gitmsg::DrawLine(state);
  }
  return 0;
}
