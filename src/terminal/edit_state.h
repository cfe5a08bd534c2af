#pragma once
// The line editor's state while it reads a line, and what each key does to
// it (terminal/line_editor.h). Known to the editor's own files only.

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

// Applies one key. Whatever it writes itself (a cleared screen, a list of
// completions) is written before it gives back; the caller draws the line.
EditStep ApplyKey(EditState& state, const Key& key);

// The bytes that draw the prompt and the answer, with the cursor where the
// model has it or at the answer's end.
std::string DrawLine(EditState& state, bool cursor_at_end = false);

}  // namespace gitmsg
