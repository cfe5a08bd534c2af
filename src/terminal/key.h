#pragma once
// A key as the line editor sees it: a name, the modifiers held with it and,
// for characters, their text. The key decoder (terminal/key_decoder.h) makes
// them from what the terminal sends. Pure data.

#include <string>

namespace gitmsg {

enum class KeyName {
  kText,       // `text`: characters to insert (valid UTF-8, no controls but
               // tabs, and tabs only when pasted)
  kEnter,      // CR or LF
  kTab,        // typed, not pasted
  kBackspace,  // DEL or Ctrl-H
  kDelete,
  kLeft,
  kRight,
  kUp,
  kDown,
  kHome,
  kEnd,
  kControl,    // Ctrl and a letter other than those above: `letter` 'a'-'z'
  kNone,       // a key or sequence that means nothing to the editor
};

struct Modifiers {
  bool shift = false;
  bool alt = false;  // Alt, Meta, or ESC before the key
  bool ctrl = false;
  bool operator==(const Modifiers&) const = default;
};

struct Key {
  KeyName name = KeyName::kNone;
  Modifiers modifiers;
  std::string text;     // kText only; with Alt, the one character typed
  char letter = '\0';   // kControl only
  bool pasted = false;  // came inside a bracketed paste (kText, kEnter)
  // The control byte that Ctrl and a character stand for, where they came as
  // a sequence (xterm's modifyOtherKeys, the "CSI code ; modifier u" form):
  // the terminal sent no byte that its driver could turn into a signal.
  // Any key name, kNone too (Ctrl-\ names no key of ours).
  unsigned char control = 0;
  bool operator==(const Key&) const = default;
};

}  // namespace gitmsg
