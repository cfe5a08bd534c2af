#include "terminal/key_table.h"

#include <charconv>
#include <optional>

namespace gitmsg {
namespace {

Modifiers ModifiersOf(bool shift, bool alt, bool ctrl) {
  Modifiers modifiers;
  modifiers.shift = shift;
  modifiers.alt = alt;
  modifiers.ctrl = ctrl;
  return modifiers;
}

// xterm's modifier parameter: 1 plus the bits shift 1, alt 2, ctrl 4 and
// meta 8 (which is Alt to us). Other bits (Caps Lock, Num Lock) are ignored.
Modifiers FromParameter(unsigned parameter) {
  if (parameter == 0) return {};
  unsigned bits = parameter - 1;
  return ModifiersOf((bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0);
}

KeyName CursorKey(char final) {
  switch (final) {
    case 'A': return KeyName::kUp;
    case 'B': return KeyName::kDown;
    case 'C': return KeyName::kRight;
    case 'D': return KeyName::kLeft;
    case 'H': return KeyName::kHome;
    case 'F': return KeyName::kEnd;
    default: return KeyName::kNone;
  }
}

// The number in "ESC [ n ~" (and rxvt's "n ^", "n @", "n $").
KeyName EditingKey(unsigned number) {
  switch (number) {
    case 1: case 7: return KeyName::kHome;
    case 4: case 8: return KeyName::kEnd;
    case 3: return KeyName::kDelete;
    default: return KeyName::kNone;
  }
}

bool ParseNumber(std::string_view digits, unsigned& number) {
  const char* end = digits.data() + digits.size();
  auto [stop, error] = std::from_chars(digits.data(), end, number);
  return !digits.empty() && error == std::errc() && stop == end;
}

// Up to three numbers separated by ';', the most our keys have.
struct Parameters {
  unsigned values[3] = {0, 0, 0};
  size_t count = 0;
};

std::optional<Parameters> ParseParameters(std::string_view body) {
  Parameters parameters;
  if (body.empty()) return parameters;
  for (size_t start = 0;;) {
    size_t end = body.find(';', start);
    if (parameters.count == 3 ||
        !ParseNumber(body.substr(start, end - start),
                     parameters.values[parameters.count++])) {
      return std::nullopt;
    }
    if (end == std::string_view::npos) return parameters;
    start = end + 1;
  }
}

std::string Utf8(char32_t code_point) {
  std::string bytes;
  auto unit = [&bytes](unsigned value) { bytes.push_back(static_cast<char>(value)); };
  if (code_point < 0x80) {
    unit(code_point);
  } else if (code_point < 0x800) {
    unit(0xC0 | (code_point >> 6));
    unit(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    unit(0xE0 | (code_point >> 12));
    unit(0x80 | ((code_point >> 6) & 0x3F));
    unit(0x80 | (code_point & 0x3F));
  } else {
    unit(0xF0 | (code_point >> 18));
    unit(0x80 | ((code_point >> 12) & 0x3F));
    unit(0x80 | ((code_point >> 6) & 0x3F));
    unit(0x80 | (code_point & 0x3F));
  }
  return bytes;
}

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

// A key that xterm's modifyOtherKeys (ESC "[27;" modifier ";" code "~")
// and the CSI u form (ESC "[" code ";" modifier "u": xterm's
// formatOtherKeys 1, kitty's keyboard protocol) name by its code point,
// as the key that the bytes of a terminal without them would have made:
// Shift only shapes the character, Ctrl makes a control byte, Alt is
// Alt. Escape is the Escape key alone, and nothing is text that is not
// a character.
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
  Key key = Named(KeyName::kText, ModifiersOf(false, modifiers.alt, false));
  key.text = Utf8(static_cast<char32_t>(code));
  return key;
}

}  // namespace

Key Named(KeyName name, Modifiers modifiers) {
  Key key;
  if (name == KeyName::kNone) return key;  // a kNone key carries nothing
  key.name = name;
  key.modifiers = modifiers;
  return key;
}

Key WithAlt(Key key) {
  if (key.name != KeyName::kNone) key.modifiers.alt = true;
  return key;
}

Key CsiKey(std::string_view body, char final) {
  std::optional<Parameters> parameters = ParseParameters(body);
  if (!parameters) return {};
  size_t count = parameters->count;
  unsigned first = parameters->values[0];
  Modifiers modifiers =
      count == 2 ? FromParameter(parameters->values[1]) : Modifiers{};
  if (count == 3 && final != '~') return {};
  switch (final) {
    case 'A': case 'B': case 'C': case 'D': case 'H': case 'F':
      if (count == 1 || (count == 2 && first != 1)) return {};
      return Named(CursorKey(final), modifiers);
    case 'a': case 'b': case 'c': case 'd':  // rxvt: Shift and an arrow
      if (count != 0) return {};
      return Named(CursorKey(static_cast<char>(final - 'a' + 'A')),
                   ModifiersOf(true, false, false));
    case '~':
      if (count == 3 && first == 27) {  // xterm's modifyOtherKeys
        return OtherKey(parameters->values[2], FromParameter(parameters->values[1]));
      }
      return count == 0 || count == 3 ? Key{} : Named(EditingKey(first), modifiers);
    case 'u':  // xterm's formatOtherKeys 1, kitty
      return count == 0 || count == 3 ? Key{} : OtherKey(first, modifiers);
    // st without keypad-transmit mode: Delete and Alt-Delete "ESC [ P",
    // Ctrl-Delete "ESC [ M", Shift-Delete "ESC [ 2 K", Shift-Home
    // "ESC [ 2 J", Shift-End "ESC [ K", Ctrl-End "ESC [ J".
    case 'P':
      return count == 0 ? Named(KeyName::kDelete) : Key{};
    case 'M':
      return count == 0 ? Named(KeyName::kDelete, ModifiersOf(false, false, true)) : Key{};
    case 'K':
      if (count == 0) return Named(KeyName::kEnd, ModifiersOf(true, false, false));
      return count == 1 && first == 2 ? Named(KeyName::kDelete, ModifiersOf(true, false, false))
                                      : Key{};
    case 'J':
      if (count == 0) return Named(KeyName::kEnd, ModifiersOf(false, false, true));
      return count == 1 && first == 2 ? Named(KeyName::kHome, ModifiersOf(true, false, false))
                                      : Key{};
    case '^':  // rxvt: Ctrl, Ctrl and Shift, Shift
    case '@':
    case '$':
      if (count != 1) return {};
      return Named(EditingKey(first),
                   ModifiersOf(final != '^', false, final != '$'));
    default:
      return {};
  }
}

Key Ss3Key(std::string_view digits, char final) {
  unsigned parameter = 0;
  if (!digits.empty() && !ParseNumber(digits, parameter)) return {};
  Modifiers modifiers = FromParameter(parameter);
  if (final == 'M') return Named(KeyName::kEnter);  // the keypad's Enter
  if (final >= 'a' && final <= 'd') {  // rxvt: Ctrl and an arrow
    modifiers.ctrl = true;
    final = static_cast<char>(final - 'a' + 'A');
  }
  return Named(CursorKey(final), modifiers);
}

Key ControlKey(unsigned char byte) {
  switch (byte) {
    case '\r': case '\n': return Named(KeyName::kEnter);
    case '\t': return Named(KeyName::kTab);
    case 0x08: case 0x7F: return Named(KeyName::kBackspace);
    default: break;
  }
  if (byte < 0x01 || byte > 0x1A) return {};
  Key key = Named(KeyName::kControl);
  key.letter = static_cast<char>('a' + byte - 1);
  return key;
}

}  // namespace gitmsg
