#include "platform/line_editor.h"

#include <fcntl.h>
#include <histedit.h>
#include <langinfo.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <new>
#include <string_view>

#include "platform/edit_library.h"
#include "platform/output.h"
#include "platform/wide_text.h"

namespace gitmsg {
namespace {

bool TerminalEdits() {
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) return false;
  const char* term = getenv("TERM");
  return term != nullptr && *term != '\0' && strcmp(term, "dumb") != 0 &&
         strcmp(term, "emacs") != 0;
}

bool CharacterSetIsUtf8() { return strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// libedit reads and shows characters by LC_CTYPE, which must be UTF-8 for
// our text. Only this path pays for setlocale.
bool TakeUtf8CharacterSet() {
  if (setlocale(LC_CTYPE, "") != nullptr && CharacterSetIsUtf8()) return true;
  if (setlocale(LC_CTYPE, "C.UTF-8") != nullptr && CharacterSetIsUtf8()) return true;
  (void)setlocale(LC_CTYPE, "C");  // back to where the run started
  return false;
}

// Valid once ForTerminal has given back an editor.
const EditLibrary& Calls() { return *LoadEditLibrary(); }

LineEditor* Owner(EditLine* el) {
  void* data = nullptr;
  Calls().wget(el, EL_CLIENTDATA, &data);
  return static_cast<LineEditor*>(data);
}

// The capabilities that insert and delete characters in place. With wide
// characters in a line that wraps, libedit's use of them leaves a screen
// that differs from the line; without them it redraws what changed.
constexpr const wchar_t* kInPlaceEditing[] = {L"ic", L"IC", L"im", L"dc", L"DC"};

struct Binding {
  const wchar_t* keys;
  const wchar_t* function;
};

// Keys beyond libedit's emacs map, and ours. Home and End are sent in more
// forms than libedit knows by default, and so are Ctrl and Alt with Left
// and Right. libedit would put the tail of a sequence it does not know into
// the line ("~" from Page Up), so the other keys a terminal sends are bound
// to nothing, and so is Alt-X, libedit's own command line.
constexpr Binding kBindings[] = {
    {L"^I", L"gitmsg-complete"},          {L"^D", L"gitmsg-delete-or-end"},
    {L"\033[A", L"gitmsg-previous"},      {L"\033OA", L"gitmsg-previous"},
    {L"^P", L"gitmsg-previous"},          {L"\033[B", L"gitmsg-next"},
    {L"\033OB", L"gitmsg-next"},          {L"^N", L"gitmsg-next"},
    {L"\033[1~", L"ed-move-to-beg"},      {L"\033[7~", L"ed-move-to-beg"},
    {L"\033[4~", L"ed-move-to-end"},      {L"\033[8~", L"ed-move-to-end"},
    {L"\033[3~", L"ed-delete-next-char"}, {L"\033[1;5D", L"ed-prev-word"},
    {L"\033[1;3D", L"ed-prev-word"},      {L"\033[1;5C", L"em-next-word"},
    {L"\033[1;3C", L"em-next-word"},      {L"\033x", L"gitmsg-ignore"},
    {L"\033X", L"gitmsg-ignore"},         {L"\033[2~", L"gitmsg-ignore"},
    {L"\033[5~", L"gitmsg-ignore"},       {L"\033[6~", L"gitmsg-ignore"},
    {L"\033OP", L"gitmsg-ignore"},        {L"\033OQ", L"gitmsg-ignore"},
    {L"\033OR", L"gitmsg-ignore"},        {L"\033OS", L"gitmsg-ignore"},
    {L"\033[11~", L"gitmsg-ignore"},      {L"\033[12~", L"gitmsg-ignore"},
    {L"\033[13~", L"gitmsg-ignore"},      {L"\033[14~", L"gitmsg-ignore"},
    {L"\033[15~", L"gitmsg-ignore"},      {L"\033[17~", L"gitmsg-ignore"},
    {L"\033[18~", L"gitmsg-ignore"},      {L"\033[19~", L"gitmsg-ignore"},
    {L"\033[20~", L"gitmsg-ignore"},      {L"\033[21~", L"gitmsg-ignore"},
    {L"\033[23~", L"gitmsg-ignore"},      {L"\033[24~", L"gitmsg-ignore"},
    {L"\033[1;5A", L"gitmsg-ignore"},     {L"\033[1;5B", L"gitmsg-ignore"},
    {L"\033[1;3A", L"gitmsg-ignore"},     {L"\033[1;3B", L"gitmsg-ignore"},
};

std::wstring CurrentLine(EditLine* el) {
  const LineInfoW* info = Calls().wline(el);
  return std::wstring(info->buffer, info->lastchar);
}

void ReplaceLine(EditLine* el, const std::wstring& text) {
  const LineInfoW* info = Calls().wline(el);
  Calls().cursor(el, static_cast<int>(info->lastchar - info->cursor));
  info = Calls().wline(el);
  Calls().deletestr(el, static_cast<int>(info->lastchar - info->buffer));
  if (!text.empty()) (void)Calls().winsertstr(el, text.c_str());  // a full line keeps what fits
}

// Whether the prompt and the line end exactly at the end of a row. A
// terminal then waits there for the next character; libedit has moved on to
// the start of the next row already.
bool EndsAtRowEnd(std::wstring_view prompt, std::wstring_view line, int columns) {
  if (columns <= 0) return false;
  int column = 0;
  bool at_row_end = false;
  for (std::wstring_view text : {prompt, line}) {
    for (wchar_t character : text) {
      int width = wcwidth(character);
      if (width <= 0) continue;
      if (column + width > columns) column = 0;  // a wide character moves down whole
      column += width;
      at_row_end = column == columns;
      if (at_row_end) column = 0;
    }
  }
  return at_row_end;
}

// The length of what `a` and `b` begin with alike.
size_t CommonLength(const std::wstring& a, const std::wstring& b) {
  auto ends = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<size_t>(ends.first - a.begin());
}

}  // namespace

std::unique_ptr<LineEditor> LineEditor::ForTerminal() {
  if (!TerminalEdits() || LoadEditLibrary() == nullptr || !TakeUtf8CharacterSet()) {
    return nullptr;
  }
  return std::unique_ptr<LineEditor>(new (std::nothrow) LineEditor());
}

LineEditor::~LineEditor() {
  if (el_ != nullptr) Calls().end(el_);
  if (nowhere_ != nullptr) fclose(nowhere_);
}

bool LineEditor::Start() {
  // libedit's complaints (an unknown terminal type, say) are not for the
  // user; it then edits with a dumb terminal's settings.
  if (nowhere_ == nullptr) nowhere_ = fopen("/dev/null", "w");
  if (nowhere_ == nullptr) return false;
  (void)fcntl(fileno(nowhere_), F_SETFD, FD_CLOEXEC);  // git need not see it
  el_ = Calls().init("git-msg", stdin, stdout, nowhere_);
  if (el_ == nullptr) return false;
  Calls().wset(el_, EL_EDITOR, L"emacs");
  Calls().wset(el_, EL_SIGNAL, 1);
  Calls().wset(el_, EL_CLIENTDATA, static_cast<void*>(this));
  Calls().wset(el_, EL_PROMPT, &LineEditor::Prompt);
  for (const wchar_t* capability : kInPlaceEditing) {
    Calls().wset(el_, EL_SETTC, capability, L"", static_cast<const wchar_t*>(nullptr));
  }
  Calls().wset(el_, EL_ADDFN, L"gitmsg-complete", L"Complete from the words offered",
               &LineEditor::Complete);
  Calls().wset(el_, EL_ADDFN, L"gitmsg-delete-or-end",
               L"Delete the next character, or end the input on an empty line",
               &LineEditor::DeleteOrEnd);
  Calls().wset(el_, EL_ADDFN, L"gitmsg-ignore", L"Do nothing", &LineEditor::Ignore);
  Calls().wset(el_, EL_ADDFN, L"gitmsg-previous", L"Show the next older word",
               &LineEditor::Previous);
  Calls().wset(el_, EL_ADDFN, L"gitmsg-next", L"Show the next newer word",
               &LineEditor::Next);
  for (const Binding& binding : kBindings) {
    Calls().wset(el_, EL_BIND, binding.keys, binding.function,
                 static_cast<const wchar_t*>(nullptr));
  }
  return true;
}

EditEnd LineEditor::ReadLine(std::string_view prompt, const LineOffer& offer,
                             std::string& line) {
  line.clear();
  offer_ = &offer;
  words_.clear();
  words_loaded_ = false;
  walked_.clear();
  walk_at_ = 0;
  EditEnd end = EditEnd::kNoMemory;
  try {
    if (el_ != nullptr || Start()) end = ReadLineOrThrow(prompt, line);
  } catch (const std::bad_alloc&) {
    std::string().swap(line);
  }
  offer_ = nullptr;
  return end;
}

EditEnd LineEditor::ReadLineOrThrow(std::string_view prompt, std::string& line) {
  prompt_ = WideFromUtf8(prompt);
  int count = 0;
  const wchar_t* text = Calls().wgets(el_, &count);
  if (text == nullptr || count <= 0) {
    if (count < 0) return EditEnd::kError;
    KeepRows({});
    return EditEnd::kEndOfInput;
  }
  size_t length = static_cast<size_t>(count);
  if (text[length - 1] == L'\n') --length;
  std::wstring_view typed(text, length);
  KeepRows(typed);
  line = Utf8FromWide(typed);
  return EditEnd::kLine;
}

// Where the prompt and the line filled their last row exactly, libedit's
// cursor is a row lower than a terminal's would be, and the line end that
// the caller writes next would leave an empty row: one row up puts it back.
void LineEditor::KeepRows(std::wstring_view line) {
  int columns = 0;
  if (Calls().get(el_, EL_GETTC, "co", &columns) == 0 &&
      EndsAtRowEnd(prompt_, line, columns)) {
    Calls().wset(el_, EL_ECHOTC, L"up", static_cast<const wchar_t*>(nullptr));
  }
  fflush(stdout);
}

wchar_t* LineEditor::Prompt(EditLine* el) { return Owner(el)->prompt_.data(); }

// libedit calls these from C: nothing may be thrown through it.
unsigned char LineEditor::Complete(EditLine* el, int /*key*/) {
  try {
    return Owner(el)->CompleteLine();
  } catch (const std::bad_alloc&) {
    return CC_ERROR;
  }
}

unsigned char LineEditor::Ignore(EditLine* /*el*/, int /*key*/) { return CC_NORM; }

// Like libedit's own Ctrl-D, but without the "^D" it shows at the end.
unsigned char LineEditor::DeleteOrEnd(EditLine* el, int /*key*/) {
  const LineInfoW* info = Calls().wline(el);
  if (info->buffer == info->lastchar) return CC_EOF;
  if (info->cursor == info->lastchar) return CC_NORM;
  Calls().cursor(el, 1);
  Calls().deletestr(el, 1);
  return CC_REFRESH;
}

unsigned char LineEditor::Previous(EditLine* el, int /*key*/) {
  try {
    return Owner(el)->Walk(+1);
  } catch (const std::bad_alloc&) {
    return CC_ERROR;
  }
}

unsigned char LineEditor::Next(EditLine* el, int /*key*/) {
  try {
    return Owner(el)->Walk(-1);
  } catch (const std::bad_alloc&) {
    return CC_ERROR;
  }
}

bool LineEditor::LoadWords() {
  if (!words_loaded_ && offer_ != nullptr && offer_->words) {
    for (const std::string& word : offer_->words()) {
      // A word that is not valid UTF-8 cannot be shown as it would be written.
      if (auto wide = ExactWideFromUtf8(word); wide && !wide->empty()) {
        words_.push_back(std::move(*wide));
      }
    }
    words_loaded_ = true;
  }
  return !words_.empty();
}

unsigned char LineEditor::CompleteLine() {
  if (!LoadWords()) return CC_NORM;
  const LineInfoW* info = Calls().wline(el_);
  std::wstring typed(info->buffer, info->cursor);
  std::vector<const std::wstring*> matches;
  for (const std::wstring& word : words_) {
    if (word.size() >= typed.size() && word.compare(0, typed.size(), typed) == 0) {
      matches.push_back(&word);
    }
  }
  if (matches.empty()) return CC_NORM;
  size_t common = matches.front()->size();
  for (const std::wstring* match : matches) {
    common = std::min(common, CommonLength(*matches.front(), *match));
  }
  if (common > typed.size()) {
    std::wstring rest = matches.front()->substr(typed.size(), common - typed.size());
    return Calls().winsertstr(el_, rest.c_str()) == 0 ? CC_REFRESH : CC_ERROR;
  }
  if (matches.size() == 1) return CC_NORM;
  // Several words go on from here alike: list them under the line, then
  // libedit draws the prompt and the line again below.
  std::string list = "\n";
  for (const std::wstring* match : matches) {
    if (list.size() > 1) list += "  ";
    list += Utf8FromWide(*match);
  }
  list += "\n";
  fflush(stdout);
  Out(list);
  return CC_REDISPLAY;
}

unsigned char LineEditor::Walk(int step) {
  if (offer_ == nullptr || !offer_->walk || !LoadWords()) return CC_NORM;
  if (walked_.empty()) {
    walked_.push_back(CurrentLine(el_));
    walked_.insert(walked_.end(), words_.begin(), words_.end());
  }
  if ((step < 0 && walk_at_ == 0) || (step > 0 && walk_at_ + 1 >= walked_.size())) {
    return CC_NORM;
  }
  walked_[walk_at_] = CurrentLine(el_);
  walk_at_ = step > 0 ? walk_at_ + 1 : walk_at_ - 1;
  ReplaceLine(el_, walked_[walk_at_]);
  return CC_REFRESH;
}

}  // namespace gitmsg
