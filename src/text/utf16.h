#pragma once
// UTF-8 to and from the UTF-16 of Windows' wide calls, held in a
// std::wstring one code unit per element. Pure, so that it is built and
// tested on every system.

#include <string>
#include <string_view>

namespace gitmsg {

// Each invalid byte becomes U+FFFD.
std::wstring Utf16FromUtf8(std::string_view text);
// Each lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::wstring_view text);

}  // namespace gitmsg
