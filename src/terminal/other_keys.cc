#include "terminal/other_keys.h"

#include <optional>
#include <string>

#include "terminal/key_table.h"
#include "text/unicode.h"

namespace gitmsg {
namespace {

// The control byte Ctrl makes of a character, as a terminal makes it:
// Ctrl-@ to Ctrl-_ (letters of either case among them) and Ctrl-?, which
// is DEL; none for other characters.
std::optional<unsigned char> ControlByte(unsigned code) {
  if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
  if (code >= '@' && code <= '_') return static_cast<unsigned char>(code - '@');
  if (code == '?') return static_cast<unsigned char>(0x7F);
  if (code == ' ') return static_cast<unsigned char>(0);
  return std::nullopt;
}

}  // namespace

Key OtherKey(unsigned code, Modifiers modifiers) {
  if (code < 0x20 || code == 0x7F) {  // Enter, Tab, Backspace, Escape
    if (code == 0x1B) return {};
    Key key = ControlKey(static_cast<unsigned char>(code));
    if (key.name != KeyName::kControl) key = Named(key.name, modifiers);
    return modifiers.alt ? WithAlt(key) : key;
  }
  bool character = !(code >= 0x80 && code <= 0x9F) && !(code >= 0xD800 && code <= 0xDFFF) &&
                   code <= 0x10FFFF;
  if (!character) return {};
  if (modifiers.ctrl) {
    std::optional<unsigned char> byte = ControlByte(code);
    if (!byte) return {};  // Ctrl-1 and the like: nothing
    Key key = ControlKey(*byte);
    if (modifiers.alt) key = WithAlt(key);
    key.control = *byte;
    return key;
  }
  if (modifiers.shift && code >= 'a' && code <= 'z') code -= 'a' - 'A';
  Key key = Named(KeyName::kText, Modifiers{false, modifiers.alt, false});
  AppendUtf8(key.text, static_cast<char32_t>(code));
  return key;
}

}  // namespace gitmsg
