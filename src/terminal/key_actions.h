#pragma once
// What each key does to the line editor's state while it reads a line
// (terminal/line_editor.h), and the state itself. Known to the editor's own
// files only. Pure logic: the caller writes the bytes.

#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/line_editor.h"
#include "terminal/line_model.h"
#include "terminal/screen.h"

namespace gitmsg {

struct EditState {
  KeyDecoder keys;  // kept from one line to the next
  Screen screen;
  LineModel model;
  std::string_view prompt;
  const LineOffer* offer = nullptr;
  int columns = 80;
  int rows = 24;
  // The offer's words that can be shown, once asked for.
  std::vector<std::string> words;
  bool words_loaded = false;
  // Up and Down: the line as last seen at each place of the walk, the one
  // being typed first, so that no edit is lost by walking away from it.
  std::vector<std::string> walked;
  size_t walk_at = 0;
};

enum class EditStep { kGoOn, kEnter, kEndOfInput };

// What a key did: whether the line goes on, and the bytes that the key
// draws itself (a cleared screen, a list of completions), to be written
// before the line is drawn again; empty for most keys.
struct KeyAction {
  EditStep step = EditStep::kGoOn;
  std::string output;
};

// Applies one key; the caller writes its output, then draws the line.
KeyAction ApplyKey(EditState& state, const Key& key);

// The bytes that draw the prompt and the answer, with the cursor where the
// model has it or at the answer's end.
std::string DrawLine(EditState& state, bool cursor_at_end = false);

}  // namespace gitmsg
