#include "terminal/key_decoder.h"

#include <utility>

#include "terminal/key_table.h"
#include "terminal/escape_sequences.h"
#include "text/unicode.h"

namespace gitmsg {
namespace {

constexpr char kEscape = '\x1b';
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Whether `bytes` begin a valid character that the end of the input cuts
// off. Completing them with the lowest and with the highest continuation
// byte meets the range every lead byte allows its second byte.
bool IsCutOff(std::string_view bytes) {
  if (bytes.size() >= 4) return false;
  for (char filler : {'\x80', '\xbf'}) {
    std::string completed(bytes);
    completed.append(4 - bytes.size(), filler);
    Decoded decoded = DecodeFirst(completed);
    if (decoded.valid && decoded.width > bytes.size()) return true;
  }
  return false;
}

// One printable character; invalid bytes and C1 controls are dropped.
Step DecodeCharacter(std::string_view bytes, bool pasted) {
  Decoded decoded = DecodeFirst(bytes);
  if (!decoded.valid) return IsCutOff(bytes) ? Step{} : Taken(1);
  char32_t code_point = decoded.code_point;
  if (code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F)) {
    return Taken(decoded.width);
  }
  Key key = Named(KeyName::kText);
  key.text = bytes.substr(0, decoded.width);
  key.pasted = pasted;
  return Taken(decoded.width, std::move(key));
}

Step DecodeTyped(std::string_view bytes);

// ESC ESC and a sequence is Alt with the sequence's key. Before anything
// else, the first ESC is an Escape key press of its own (kNone) and the
// second starts afresh, so that a stray Escape costs the user nothing.
Step DecodeEscape(std::string_view bytes) {
  size_t introducer = bytes.size() > 1 && bytes[1] == kEscape ? 2 : 1;
  if (bytes.size() <= introducer) return {};
  if (bytes[introducer] == '[') return DecodeCsi(bytes, introducer);
  if (bytes[introducer] == 'O') return DecodeSs3(bytes, introducer);
  if (introducer == 2) return Taken(1, Key{});
  Step after = DecodeTyped(bytes.substr(1));
  if (!after.ready) return after;
  if (!after.key) return Taken(1, Key{});  // the byte after it is dropped
  return Taken(1 + after.length, WithAlt(*after.key));
}

Step DecodeTyped(std::string_view bytes) {
  unsigned char first = Byte(bytes[0]);
  if (first == kEscape) return DecodeEscape(bytes);
  if (IsControl(first)) return Taken(1, ControlKey(first));
  return DecodeCharacter(bytes, false);
}

// Inside a paste, ESC only matters as the start of a paste mark; the paste
// end is taken whole however it was split, and a paste start is dropped.
Step DecodePasteMark(std::string_view bytes) {
  for (std::string_view mark : {kPasteEnd, kPasteStart}) {
    if (bytes.substr(0, mark.size()) == mark) {
      Step step = Taken(mark.size());
      if (mark == kPasteEnd) step.paste = false;
      return step;
    }
    if (bytes.size() < mark.size() && mark.substr(0, bytes.size()) == bytes) {
      return {};
    }
  }
  return Taken(1);
}

Step DecodePasted(std::string_view bytes, bool after_pasted_cr) {
  unsigned char first = Byte(bytes[0]);
  if (first == kEscape) return DecodePasteMark(bytes);
  if (first == '\n' && after_pasted_cr) return Taken(1);  // CRLF's LF
  if (first == '\r' || first == '\n') {
    Key enter = Named(KeyName::kEnter);
    enter.pasted = true;
    Step step = Taken(1, enter);
    step.pasted_cr = first == '\r';
    return step;
  }
  if (first == '\t') {
    Key tab = Named(KeyName::kText);
    tab.text.push_back('\t');
    tab.pasted = true;
    return Taken(1, tab);
  }
  if (IsControl(first)) return Taken(1);
  return DecodeCharacter(bytes, true);
}

bool IsPlainText(const Key& key) {
  return key.name == KeyName::kText && key.modifiers == Modifiers{};
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  pending_.erase(0, start_);
  start_ = 0;
  pending_.append(bytes);
}

// Plain characters, all typed or all pasted, join one kText key; any other
// key ends the batch and is left for the next call.
std::optional<Key> KeyDecoder::Next() {
  std::optional<Key> found;
  for (;;) {
    std::string_view unread = Unread();
    if (unread.empty()) break;
    Step step = in_paste_ ? DecodePasted(unread, after_pasted_cr_)
                          : DecodeTyped(unread);
    if (!step.ready) break;
    bool batching = found.has_value();
    if (batching && step.key &&
        (!IsPlainText(*step.key) || step.key->pasted != found->pasted)) {
      break;
    }
    if (step.stand_in.empty()) {
      start_ += step.length;
    } else {
      pending_.replace(start_, step.length, step.stand_in);
    }
    if (step.paste) in_paste_ = *step.paste;
    after_pasted_cr_ = step.pasted_cr;
    if (!step.key) continue;
    if (batching) {
      found->text += step.key->text;
      continue;
    }
    found = std::move(step.key);
    if (!IsPlainText(*found)) break;
  }
  if (start_ == pending_.size()) {
    pending_.clear();
    start_ = 0;
  }
  return found;
}

bool KeyDecoder::HasPending() const { return start_ < pending_.size(); }

// Meant for when Next gives nothing; a key that Next would give comes first,
// and what follows it stays pending.
std::optional<Key> KeyDecoder::Flush() {
  if (std::optional<Key> key = Next()) return key;
  std::string_view unread = Unread();
  bool escape_key = !in_paste_ && !unread.empty() &&
                    unread.find_first_not_of(kEscape) == std::string_view::npos;
  pending_.clear();
  start_ = 0;
  if (escape_key) return Key{};
  return std::nullopt;
}

std::string_view KeyDecoder::Unread() const {
  return std::string_view(pending_).substr(start_);
}

}  // namespace gitmsg
