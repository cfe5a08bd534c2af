#pragma once
// UTF-8 to and from the wide characters of the line editor, where a wchar_t
// holds one Unicode code point (as on Linux, macOS and the BSDs).

#include <optional>
#include <string>
#include <string_view>

namespace gitmsg {

// Each invalid byte becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
// Nothing if `text` is not valid UTF-8.
std::optional<std::wstring> ExactWideFromUtf8(std::string_view text);
// Each value that is not a Unicode scalar value becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace gitmsg
