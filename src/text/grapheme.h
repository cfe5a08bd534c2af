#pragma once
// Grapheme clusters and display columns of UTF-8 text, from utf8proc.
//
// A grapheme cluster is what a reader takes for one character (UAX #29's
// extended grapheme clusters): "é" written as e and U+0301, "❤️" (U+2764
// U+FE0F), a ZWJ family, a flag of two regional indicators, Hangul jamo.
// An invalid byte is a cluster of its own.
//
// Columns follow the terminals in common use, which give each code point its
// own width and put zero-width ones in the cell before: a cluster takes the
// sum of the columns of its code points.

#include <cstddef>
#include <string_view>

namespace gitmsg {

// Where the cluster that starts at `from` ends; `from` < text.size().
size_t GraphemeEnd(std::string_view text, size_t from);

// Columns a code point takes on a terminal: 0 for combining marks,
// variation selectors, format characters (U+200D) and controls, 2 for wide
// and full-width ones (CJK, most emoji), 1 for the rest.
int CodePointColumns(char32_t code_point);

// Letters, marks and numbers: what words are made of for the word keys.
bool IsWordCharacter(char32_t code_point);

// C0 controls, DEL and C1 controls (U+0080 to U+009F).
bool IsControl(char32_t code_point);

}  // namespace gitmsg
