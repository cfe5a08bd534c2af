#include "terminal/escape_sequences.h"

#include "terminal/key_table.h"

namespace gitmsg {
namespace {

// The longest body (parameter and intermediate bytes, or SS3 digits) of a
// sequence we decode. No key we know comes near it.
constexpr size_t kMaxBody = 32;

bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }
bool IsBody(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool IsFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

// An unended sequence waits for its end. Once its body is longer than any
// we decode, it is kept as a stand-in of bounded length and the same shape
// (plain digits or not, which decides whether '$' ends it), so that it
// still ends where it would have and comes out as kNone, and memory stays
// bounded however long it goes on.
Step Unended(std::string_view bytes, size_t body_start, bool digits) {
  if (bytes.size() - body_start <= kMaxBody + 1) return {};
  Step step = Taken(bytes.size());
  step.stand_in.append(bytes.substr(0, body_start));
  step.stand_in.append(kMaxBody + 1, digits ? '0' : ' ');
  return step;
}

enum class BodyEnd { kUnended, kFinal, kAborted };
struct BodyScan {
  size_t length = 0;
  BodyEnd end = BodyEnd::kUnended;
  bool digits = true;  // the body is plain digits
};

BodyScan ScanCsiBody(std::string_view rest) {
  BodyScan scan;
  for (; scan.length < rest.size(); ++scan.length) {
    unsigned char byte = Byte(rest[scan.length]);
    // rxvt ends Shift keys with '$', elsewhere an intermediate byte.
    bool rxvt_shift = byte == '$' && scan.length > 0 && scan.digits;
    if (IsFinal(byte) || rxvt_shift) {
      scan.end = BodyEnd::kFinal;
      return scan;
    }
    if (!IsBody(byte)) {
      scan.end = BodyEnd::kAborted;
      return scan;
    }
    scan.digits = scan.digits && IsDigit(byte);
  }
  return scan;
}

}  // namespace

// `introducer` is the index of the '['; before it, ESC or (Alt) ESC ESC.
Step DecodeCsi(std::string_view bytes, size_t introducer) {
  size_t body_start = introducer + 1;
  std::string_view rest = bytes.substr(body_start);
  if (!rest.empty() && rest[0] == '[') {
    // The Linux console's F1-F5, "ESC [ [" and a letter: the letter is part
    // of the key, not text typed after it.
    if (rest.size() < 2) return {};
    return Taken(body_start + (IsFinal(Byte(rest[1])) ? 2 : 1), Key{});
  }
  BodyScan scan = ScanCsiBody(rest);
  if (scan.end == BodyEnd::kUnended) {
    return Unended(bytes, body_start, scan.digits);
  }
  // An aborted sequence leaves the byte that broke it to be decoded afresh.
  if (scan.end == BodyEnd::kAborted) {
    return Taken(body_start + scan.length, Key{});
  }
  size_t length = body_start + scan.length + 1;
  std::string_view body = rest.substr(0, scan.length);
  char final = rest[scan.length];
  if (scan.length > kMaxBody) return Taken(length, Key{});
  if (final == '~' && (body == "200" || body == "201")) {
    Step step = Taken(length);
    step.paste = body == "200";
    return step;
  }
  Key key = CsiKey(body, final);
  return Taken(length, introducer == 2 ? WithAlt(key) : key);
}

Step DecodeSs3(std::string_view bytes, size_t introducer) {
  size_t digits_start = introducer + 1;
  size_t end = digits_start;
  while (end < bytes.size() && IsDigit(Byte(bytes[end]))) ++end;
  if (end == bytes.size()) return Unended(bytes, digits_start, true);
  if (!IsFinal(Byte(bytes[end]))) return Taken(end, Key{});
  if (end - digits_start > kMaxBody) return Taken(end + 1, Key{});
  Key key = Ss3Key(bytes.substr(digits_start, end - digits_start), bytes[end]);
  return Taken(end + 1, introducer == 2 ? WithAlt(key) : key);
}

}  // namespace gitmsg
