#pragma once
// Keys that a terminal names by their character's code point, for the key
// decoder's table (terminal/key_table.h). Pure logic.

#include "terminal/key.h"

namespace gitmsg {

// A key that xterm's modifyOtherKeys (ESC "[27;" modifier ";" code "~")
// and the CSI u form (ESC "[" code ";" modifier "u": xterm's
// formatOtherKeys 1, kitty's keyboard protocol) name by its code point,
// as the key that the bytes of a terminal without them would have made:
// Shift only shapes the character, Ctrl makes a control byte, Alt is
// Alt. Escape is the Escape key alone, and nothing is text that is not
// a character.
Key OtherKey(unsigned code, Modifiers modifiers);

}  // namespace gitmsg
