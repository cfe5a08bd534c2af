#pragma once
// The keys that whole sequences and control bytes name, for the key
// decoder (terminal/key_decoder.h): xterm's forms with their modifier parameter,
// rxvt's, and the old SS3 ones. Whatever names nothing we know is kNone.

#include <string_view>

#include "terminal/key.h"

namespace gitmsg {

// A key with no text; a kNone key carries no modifiers either.
Key Named(KeyName name, Modifiers modifiers = {});
// `key` with Alt held too; a kNone key stays bare.
Key WithAlt(Key key);

// ESC "[" `body` `final`: `body` is the parameter and intermediate bytes.
Key CsiKey(std::string_view body, char final);
// ESC "O" `digits` `final`.
Key Ss3Key(std::string_view digits, char final);
// A C0 control byte or DEL typed alone.
Key ControlKey(unsigned char byte);

}  // namespace gitmsg
