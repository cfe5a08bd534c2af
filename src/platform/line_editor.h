#pragma once
// Editing a line on a terminal, through libedit.
//
// LineEditor reads one line at a time from the terminal on standard input
// and shows it on standard output, with the emacs keys of a shell line:
// moving, erasing and wrapping go by the columns a character takes, so a
// Chinese character counts two. It knows a prompt and a list of words, and
// nothing of what the line is for: Tab completes the text before the cursor
// from the words, and, where the caller asks for it, Up and Down walk them.
//
// The editor reads the terminal itself, a byte at a time, so nothing else may
// read standard input while it is in use, and whatever is written to
// standard output must be complete before ReadLine is called. The prompt
// must start at the beginning of a row and hold no "\n".
//
// libedit is set up on the first ReadLine, with its complaints sent nowhere,
// no configuration file read and the signals of a terminal handled: Ctrl-C
// puts the terminal back as it was and lets the process die by the signal,
// Ctrl-Z and fg redraw the line, and so does a change of the window's size.
// Ending the editor ends libedit, which drops input typed ahead.

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct editline;

namespace gitmsg {

// What a line offers besides editing. `words` gives the list, first (newest)
// word first; it is called only when Tab or Up first needs it, so a list
// that costs something to make is made only when wanted, and may be empty.
// Without `words`, Tab, Up and Down do nothing.
struct LineOffer {
  std::function<const std::vector<std::string>&()> words;
  bool walk = false;  // Up and Down walk `words`
};

enum class EditEnd {
  kLine,        // Enter ended the line
  kEndOfInput,  // the end-of-input key on an empty line; the line is empty
  kError,       // reading the terminal failed; the line is empty
  kNoMemory,    // no room for the line; it is empty
};

class LineEditor {
 public:
  // The editor for the terminal on standard input and output, or nullptr
  // where lines are to be read as from a pipe: when either is not a
  // terminal, TERM is unset, "dumb" or "emacs", or neither LC_CTYPE from the
  // environment nor C.UTF-8 gives UTF-8. Sets LC_CTYPE when it gives back
  // an editor.
  static std::unique_ptr<LineEditor> ForTerminal();

  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // Shows `prompt` and reads one line into `line`, without its line end.
  EditEnd ReadLine(std::string_view prompt, const LineOffer& offer,
                   std::string& line);

 private:
  LineEditor() = default;
  bool Start();
  EditEnd ReadLineOrThrow(std::string_view prompt, std::string& line);

  static wchar_t* Prompt(editline* el);
  static unsigned char Complete(editline* el, int key);
  static unsigned char Ignore(editline* el, int key);
  static unsigned char DeleteOrEnd(editline* el, int key);
  static unsigned char Previous(editline* el, int key);
  static unsigned char Next(editline* el, int key);
  void KeepRows(std::wstring_view line);
  unsigned char CompleteLine();
  unsigned char Walk(int step);
  bool LoadWords();

  editline* el_ = nullptr;
  std::FILE* nowhere_ = nullptr;  // libedit's error stream
  std::wstring prompt_;
  const LineOffer* offer_ = nullptr;
  // The offer's words in the editor's characters, once asked for.
  std::vector<std::wstring> words_;
  bool words_loaded_ = false;
  // Up and Down: the line as last seen at each place of the walk, the one
  // being typed first, so that no edit is lost by walking away from it.
  std::vector<std::wstring> walked_;
  size_t walk_at_ = 0;
};

}  // namespace gitmsg
