#include "platform/line_editor.h"

namespace gitmsg {

// The Windows console edits a line itself (ReadConsoleW), with its own keys
// and history, so answers are read as from a pipe.
std::unique_ptr<LineEditor> LineEditor::ForTerminal() { return nullptr; }

LineEditor::~LineEditor() = default;

EditEnd LineEditor::ReadLine(std::string_view, const LineOffer&, std::string& line) {
  line.clear();
  return EditEnd::kError;
}

}  // namespace gitmsg
