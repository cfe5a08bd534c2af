#pragma once
// Turning the bytes a terminal sends into keys.
//
// The decoder is a parser, not a table of whole sequences: every CSI
// (ESC "[", parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, a final
// byte 0x40-0x7E) and every SS3 (ESC "O", optional digits, one final byte)
// is consumed whole, however long, and the ones that name a key we know
// come out as that key, with the modifiers the terminal sent; every other
// one comes out as kNone. ESC before a key or a character is Alt with it.
// Bracketed paste (ESC "[200~" ... ESC "[201~") comes out as text marked
// `pasted`, tabs kept, each line end as kEnter, other control characters
// dropped. Invalid UTF-8 and C1 controls are dropped everywhere.
//
// Bytes may arrive split anywhere, across as many Feed calls as it takes:
// Next gives back nothing until a key is whole. A lone ESC stays pending
// until more bytes come or the caller, after a short wait, calls Flush.
// Memory is bounded whatever arrives: an overlong sequence is skipped, not
// kept. Pure logic, for any byte stream.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/key.h"

namespace gitmsg {

class KeyDecoder {
 public:
  // Adds bytes read from the terminal.
  void Feed(std::string_view bytes);
  // The next whole key, or nothing until more bytes come. Consecutive
  // characters come out as one kText key, so that a paste is one insert.
  std::optional<Key> Next();
  // Whether bytes are held that may begin a longer key (ESC, or the start
  // of a sequence or of a UTF-8 character).
  bool HasPending() const;
  // Takes what is pending as complete: a lone ESC is the Escape key
  // (kNone), a cut-off sequence or character is dropped. Gives back the key
  // it makes, if any.
  std::optional<Key> Flush();
  // Whether the decoder is inside a bracketed paste.
  bool InPaste() const { return in_paste_; }

 private:
  std::string_view Unread() const;

  // Bytes fed; those before `start_` are decoded. Feed drops those, and Next
  // empties the string once all is decoded, so that it holds little more
  // than what the caller has not taken yet.
  std::string pending_;
  size_t start_ = 0;
  bool in_paste_ = false;
  // A pasted CR came last, so that an LF right after it, even one read
  // later, ends no second line.
  bool after_pasted_cr_ = false;
};

}  // namespace gitmsg
