#include "text/grapheme.h"

#include <utf8proc.h>

#include "text/unicode.h"

namespace gitmsg {
namespace {

const utf8proc_property_t& Property(char32_t code_point) {
  return *utf8proc_get_property(static_cast<utf8proc_int32_t>(code_point));
}

// Format characters are invisible, except the soft hyphen and the signs
// that span the digits after them (U+0600 and its kin, the only format
// characters of the Prepend class): terminals and wcwidth give those a
// column of their own.
bool IsDrawnFormat(char32_t code_point, const utf8proc_property_t& property) {
  return code_point == 0xAD ||
         property.boundclass == UTF8PROC_BOUNDCLASS_PREPEND;
}

}  // namespace

size_t GraphemeEnd(std::string_view text, size_t from) {
  Decoded first = DecodeFirst(text.substr(from));
  if (!first.valid) return from + 1;
  // utf8proc keeps what it needs across calls here (how many regional
  // indicators went before, whether an emoji sequence is open); it must
  // start at 0 for each cluster.
  utf8proc_int32_t state = 0;
  auto previous = static_cast<utf8proc_int32_t>(first.code_point);
  size_t end = from + first.width;
  while (end < text.size()) {
    Decoded next = DecodeFirst(text.substr(end));
    if (!next.valid) break;
    auto current = static_cast<utf8proc_int32_t>(next.code_point);
    if (utf8proc_grapheme_break_stateful(previous, current, &state)) break;
    previous = current;
    end += next.width;
  }
  return end;
}

int CodePointColumns(char32_t code_point) {
  if (IsControl(code_point)) return 0;
  const utf8proc_property_t& property = Property(code_point);
  switch (property.category) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_ME:
      return 0;
    case UTF8PROC_CATEGORY_MC:
      // utf8proc gives spacing marks no column, but wcwidth and the
      // terminals give them one: a Devanagari "कि" takes two.
      return 1;
    case UTF8PROC_CATEGORY_CF:
      return IsDrawnFormat(code_point, property) ? 1 : 0;
    default:
      break;
  }
  // The vowels and final consonants of conjoining Hangul jamo stack onto
  // the leading consonant's two columns, as wcwidth has it; utf8proc counts
  // them as one each.
  if (property.boundclass == UTF8PROC_BOUNDCLASS_V ||
      property.boundclass == UTF8PROC_BOUNDCLASS_T) {
    return 0;
  }
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(code_point));
}

bool IsWordCharacter(char32_t code_point) {
  auto category = Property(code_point).category;
  return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_NO;
}

bool IsControl(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

}  // namespace gitmsg
