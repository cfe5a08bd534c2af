#pragma once
// Editing an answer on a terminal, grapheme cluster by grapheme cluster.
//
// LineEditor reads keys from the terminal on standard input and draws the
// prompt and the answer on standard output, with the emacs keys of a shell
// line (the manual lists them). It knows a prompt, words to complete and a
// list to walk, and nothing of what the answer is for: Tab completes the
// text before the cursor from the words, and Up and Down walk the lines
// recalled and, where the caller asks for it, the words.
//
// The terminal is in raw mode only while a line is read, with bracketed
// paste on; both are undone before ReadLine gives back, and on the signals
// that end or stop the process (platform/terminal.h). Keys typed or pasted
// ahead are kept for the next ReadLine, so that six pasted lines answer six
// questions. Whatever is written to standard output must be complete
// before ReadLine is called, and the prompt must start at the beginning of
// a row and hold no control character.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/line_reader.h"

namespace gitmsg {

// What a line offers besides editing. `words` gives the list, first (newest)
// word first; it is called only when Tab or Up first needs it, so a list
// that costs something to make is made only when wanted. Words that are not
// valid UTF-8, or that hold a control character, are not offered. Without
// `words`, Tab, Up and Down do nothing.
//
// `recalled` gives answers given before, nearest first, which Up and Down
// walk before `words`; it too is called only when Up or Down first needs
// it. A recalled line may hold tabs, but nothing that is not valid UTF-8 or
// holds another control character. A line comes once in the walk.
struct LineOffer {
  std::function<const std::vector<std::string>&()> words;
  bool walk = false;  // Up and Down walk `words`
  std::function<const std::vector<std::string>&()> recalled;
};

struct EditState;

class LineEditor {
 public:
  // The editor for the terminal on standard input and output, or nullptr
  // where answers are to be read as lines (platform/terminal.h says when).
  static std::unique_ptr<LineEditor> ForTerminal();

  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // Shows `prompt` and reads one line into `line`, without its line end:
  // kNewline for Enter, kEndOfInput for Ctrl-D on an empty line (the line
  // is empty), kError when the terminal cannot be read or set, kNoMemory
  // when the line outgrew memory (it is empty then).
  ReadEnd ReadLine(std::string_view prompt, const LineOffer& offer, std::string& line);

 private:
  explicit LineEditor(std::unique_ptr<EditState> state);
  ReadEnd ReadLineOrThrow(std::string_view prompt, const LineOffer& offer,
                          std::string& line);

  std::unique_ptr<EditState> state_;
};

}  // namespace gitmsg
