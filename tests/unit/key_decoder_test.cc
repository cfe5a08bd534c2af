/*
 * Checks which keys KeyDecoder makes of raw terminal bytes, however the bytes are cut up on their
 * way in. Most tests are tables of input and expected keys handed to ExpectDecodes, which decodes
 * each input whole, in two pieces and byte by byte, with a new decoder each time. Text comes out
 * in batches that depend on those cuts, so the expected and actual keys are joined before the
 * split runs are compared. Input that ends in the middle of a key cannot go through these tables;
 * the tests at the end drive a decoder by hand to look at pending bytes, flushing and the state of
 * a paste.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "text/unicode.h"

namespace gitmsg {

// Keys in failure messages as, for example, {Left ctrl alt} or
// {Text "a\tb" pasted}. In gitmsg itself, where GoogleTest looks for it.
void PrintTo(const Key& key, std::ostream* out) {
  // Indexed by the value of the KeyName, so the names must stand in the order of the enum. A name
  // added to the enum needs its entry at the same place here, or keys print under a wrong name or
  // the read goes past the end.
  static constexpr const char* kNames[] = {
      "Text", "Enter", "Tab",  "Backspace", "Delete",  "Left", "Right",
      "Up",   "Down",  "Home", "End",       "Control", "None"};
  *out << '{' << kNames[static_cast<int>(key.name)];
  if (key.name == KeyName::kText) *out << ' ' << Quote(key.text);
  if (key.letter != '\0') *out << ' ' << key.letter;
  if (key.modifiers.shift) *out << " shift";
  if (key.modifiers.alt) *out << " alt";
  if (key.modifiers.ctrl) *out << " ctrl";
  if (key.pasted) *out << " pasted";
  // The cast makes the byte print as a number: as an unsigned char, 0x01 would go out as a raw
  // control character.
  if (key.control != 0) *out << " sent as control " << static_cast<int>(key.control);
  *out << '}';
}

namespace {

using enum KeyName;

// Filled by position: shift, alt, ctrl.
constexpr Modifiers kShift{true, false, false};
constexpr Modifiers kAlt{false, true, false};
constexpr Modifiers kCtrl{false, false, true};
constexpr Modifiers kCtrlShift{true, false, true};
constexpr Modifiers kCtrlAlt{false, true, true};
constexpr Modifiers kAll{true, true, true};
const Key kNothing;  // kNone, the key that means nothing to the editor

Key K(KeyName name, Modifiers modifiers = {}) {
  Key key;
  key.name = name;
  key.modifiers = modifiers;
  return key;
}

Key Text(std::string text, Modifiers modifiers = {}) {
  Key key = K(kText, modifiers);
  key.text = std::move(text);
  return key;
}

// The name kControl already says that Ctrl was held, so the modifiers hold just what came on top
// of it: Ctrl-Alt-B is Ctrl('b', kAlt), without the ctrl flag.
Key Ctrl(char letter, Modifiers modifiers = {}) {
  Key key = K(kControl, modifiers);
  key.letter = letter;
  return key;
}

// Ctrl and a character that came as a sequence, standing for `byte`.
Key Sent(Key key, unsigned char byte) {
  // The byte is the one the key would send in the plain encoding, the character's low five bits:
  // 'a' is 0x61, which gives 0x01, and '\\' is 0x5C, which gives 0x1C. A key that did arrive as
  // that plain byte keeps control at 0. The key is a copy, so Sent(kNothing, 0x1C) leaves kNothing
  // alone.
  key.control = byte;
  return key;
}

Key Pasted(Key key) {
  key.pasted = true;
  return key;
}

Key PastedText(std::string text) { return Pasted(Text(std::move(text))); }

// Feeds the pieces in turn, taking every key that is whole after each.
std::vector<Key> Decode(const std::vector<std::string_view>& pieces) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (std::string_view piece : pieces) {
    decoder.Feed(piece);
    while (std::optional<Key> key = decoder.Next()) keys.push_back(*key);
  }
  // The input must end on a whole key. One that ends in a lone ESC or half a character fails here,
  // and belongs in the flush test instead.
  EXPECT_FALSE(decoder.HasPending());
  return keys;
}

// Joins neighbouring plain text keys: text read in pieces comes in pieces.
std::vector<Key> JoinText(const std::vector<Key>& keys) {
  std::vector<Key> joined;
  for (const Key& key : keys) {
    bool plain = key.name == kText && key.modifiers == Modifiers{};
    // Pasted text joins pasted text, but not typed text beside it, so a paste boundary lost by the
    // decoder still shows. Text with a modifier stays a key of its own: Alt-B and then "c" are two
    // keys.
    if (plain && !joined.empty() && joined.back().name == kText &&
        joined.back().modifiers == Modifiers{} &&
        joined.back().pasted == key.pasted) {
      joined.back().text += key.text;
    } else {
      joined.push_back(key);
    }
  }
  return joined;
}

struct Case {
  std::string input;
  std::vector<Key> want;
};

// Read at once, `input` gives exactly `want`; split anywhere in two, or
// read a byte at a time, it gives the same keys.
void ExpectDecodes(const Case& c) {
  std::string_view input = c.input;
  SCOPED_TRACE(Quote(input));
  // Compared without joining, so this is the run that checks the batching: "abc" read at once must
  // be one key, not three.
  EXPECT_EQ(Decode({input}), c.want);
  std::vector<Key> want = JoinText(c.want);
  // Both pieces hold at least one byte: an input of 3 bytes is split at 1 and at 2. Each split
  // decodes the whole input again, so the work grows with the square of its length; a thousand
  // bytes is fine, a megabyte is not.
  for (size_t split = 1; split < input.size(); ++split) {
    SCOPED_TRACE("split at " + std::to_string(split));
    EXPECT_EQ(JoinText(Decode({input.substr(0, split), input.substr(split)})),
              want);
  }
  std::vector<std::string_view> bytes;
  for (size_t i = 0; i < input.size(); ++i) bytes.push_back(input.substr(i, 1));
  EXPECT_EQ(JoinText(Decode(bytes)), want) << "read a byte at a time";
}

TEST(KeyDecoderTest, ControlBytes) {
  const Case cases[] = {
      {"\r", {K(kEnter)}},
      {"\n", {K(kEnter)}},
      {"\r\n", {K(kEnter), K(kEnter)}},  // typed, each is a key
      {"\t", {K(kTab)}},
      {"\x7f", {K(kBackspace)}},
      {"\x08", {K(kBackspace)}},
      {"\x01\x04\x17\x1a", {Ctrl('a'), Ctrl('d'), Ctrl('w'), Ctrl('z')}},
      {std::string(1, '\0'), {kNothing}},
      {"\x1c\x1d\x1e\x1f", {kNothing, kNothing, kNothing, kNothing}},
  };
  // The letter is the byte's place in the alphabet: 0x17 is 23, so 'w'. Tab, Enter and Backspace
  // have bytes in that same range and must come out under their own names. The NUL is built by
  // count, since a string made from a literal would end before it.
  for (const Case& c : cases) ExpectDecodes(c);
}

TEST(KeyDecoderTest, TextIsBatchedAndInvalidBytesDropped) {
  const Case cases[] = {
      {"abc", {Text("abc")}},
      {"h\xc3\xa9llo \xe4\xb8\x96\xe7\x95\x8c \xf0\x9f\x8e\x89",
       {Text("h\xc3\xa9llo \xe4\xb8\x96\xe7\x95\x8c \xf0\x9f\x8e\x89")}},
      {"\xc2\xa0", {Text("\xc2\xa0")}},  // the first character past C1
      {"ab\tc\rd", {Text("ab"), K(kTab), Text("c"), K(kEnter), Text("d")}},
      {"a\x7f" "b", {Text("a"), K(kBackspace), Text("b")}},
      // Invalid UTF-8: a stray continuation, bytes that never occur, an
      // overlong form, a surrogate, past U+10FFFF, a character cut short.
      {"a\x80" "b", {Text("ab")}},
      {"a\xff\xfe" "b", {Text("ab")}},
      {"a\xc0\xaf" "b", {Text("ab")}},
      {"\xed\xa0\x80", {}},
      {"\xf4\x90\x80\x80", {}},
      {"\xe2\x82x", {Text("x")}},
      // C1 controls, encoded or as bare bytes.
      {"a\xc2\x85" "b\xc2\x9f", {Text("ab")}},
      {"\x9b" "D", {Text("D")}},
  };
  // A dropped byte does not end the batch: "a", 0x80, "b" is one key "ab", while a Tab between
  // them would make three. A character cut short must not take the next byte with it, so the x
  // after 0xE2 0x82 survives. The byte 0x9B is CSI in its one-byte form, but it is dropped like
  // the other C1 controls, which leaves the D after it as text and not as Left.
  for (const Case& c : cases) ExpectDecodes(c);
}

// The second parameter is 1 plus the sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. So 5 is Ctrl, 8 is
// 1 + 7 and holds all three, and 9 is Meta, which counts as Alt.
TEST(KeyDecoderTest, CsiKeys) {
  const Case cases[] = {
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {K(kUp), K(kDown), K(kRight), K(kLeft)}},
      {"\x1b[H\x1b[F", {K(kHome), K(kEnd)}},
      {"\x1b[1;5D", {K(kLeft, kCtrl)}},
      {"\x1b[1;2A", {K(kUp, kShift)}},
      {"\x1b[1;3C", {K(kRight, kAlt)}},
      {"\x1b[1;9C", {K(kRight, kAlt)}},  // Meta
      {"\x1b[1;8B", {K(kDown, kAll)}},
      {"\x1b[1;2H\x1b[1;5F", {K(kHome, kShift), K(kEnd, kCtrl)}},
      {"\x1b[1~\x1b[7~\x1b[4~\x1b[8~",
       {K(kHome), K(kHome), K(kEnd), K(kEnd)}},
      {"\x1b[3~\x1b[3;5~\x1b[3;3~",
       {K(kDelete), K(kDelete, kCtrl), K(kDelete, kAlt)}},
      {"\x1b[2~\x1b[5~\x1b[6~\x1b[15~\x1b[24;2~",
       {kNothing, kNothing, kNothing, kNothing, kNothing}},
      // rxvt.
      {"\x1b[a\x1b[b\x1b[c\x1b[d",
       {K(kUp, kShift), K(kDown, kShift), K(kRight, kShift),
        K(kLeft, kShift)}},
      {"\x1b[3^\x1b[7^\x1b[8^",
       {K(kDelete, kCtrl), K(kHome, kCtrl), K(kEnd, kCtrl)}},
      {"\x1b[3@", {K(kDelete, kCtrlShift)}},
      {"\x1b[3$\x1b[7$", {K(kDelete, kShift), K(kHome, kShift)}},
      {"\x1b[2^\x1b[5$", {kNothing, kNothing}},
      // The Linux console's F1-F5 take their letter with them.
      {"\x1b[[A\x1b[[Ex", {kNothing, kNothing, Text("x")}},
      {"\x1b[Dab", {K(kLeft), Text("ab")}},
  };
  // In rxvt's forms the last byte carries the modifier: '^' is Ctrl, '$' is Shift and '@' is both.
  // The text after some sequences checks that they take their own bytes and no more.
  for (const Case& c : cases) ExpectDecodes(c);
}

// What the terminals in use send for the keys the manual lists, a row per
// terminal and key: each comes out as that key.
TEST(KeyDecoderTest, EachTerminalsSequencesForTheKeys) {
  struct Row {
    const char* terminal;
    const char* key;
    std::string sent;
    Key want;
  } rows[] = {
      {"xterm", "Home", "\x1b[H", K(kHome)},
      {"xterm", "End", "\x1b[F", K(kEnd)},
      {"xterm", "Shift-Home", "\x1b[1;2H", K(kHome, kShift)},
      {"xterm", "Delete", "\x1b[3~", K(kDelete)},
      {"xterm", "Ctrl-Delete", "\x1b[3;5~", K(kDelete, kCtrl)},
      {"xterm", "Alt-Delete", "\x1b[3;3~", K(kDelete, kAlt)},
      {"xterm", "Ctrl-Left", "\x1b[1;5D", K(kLeft, kCtrl)},
      {"xterm", "Alt-Right", "\x1b[1;3C", K(kRight, kAlt)},
      {"xterm, application cursor keys", "Up", "\x1bOA", K(kUp)},
      {"xterm, metaSendsEscape", "Alt-B", "\x1b" "b", Text("b", kAlt)},
      {"xterm, metaSendsEscape", "Alt-Backspace", "\x1b\x7f", K(kBackspace, kAlt)},
      {"xterm, modifyOtherKeys 2", "Ctrl-A", "\x1b[27;5;97~", Sent(Ctrl('a'), 0x01)},
      {"xterm, modifyOtherKeys 2", "Ctrl-E", "\x1b[27;5;101~", Sent(Ctrl('e'), 0x05)},
      {"xterm, modifyOtherKeys 2", "Ctrl-W", "\x1b[27;5;119~", Sent(Ctrl('w'), 0x17)},
      {"xterm, modifyOtherKeys 2", "Ctrl-C", "\x1b[27;5;99~", Sent(Ctrl('c'), 0x03)},
      {"xterm, modifyOtherKeys 2", "Ctrl-D", "\x1b[27;5;100~", Sent(Ctrl('d'), 0x04)},
      {"xterm, modifyOtherKeys 2", "Ctrl-Z", "\x1b[27;5;122~", Sent(Ctrl('z'), 0x1A)},
      {"xterm, modifyOtherKeys 2", "Ctrl-\\", "\x1b[27;5;92~", Sent(kNothing, 0x1C)},
      {"xterm, modifyOtherKeys 2", "Ctrl-H", "\x1b[27;5;104~", Sent(K(kBackspace), 0x08)},
      {"xterm, modifyOtherKeys 2", "Ctrl-Shift-A", "\x1b[27;6;65~", Sent(Ctrl('a'), 0x01)},
      {"xterm, modifyOtherKeys 2", "Ctrl-Alt-B", "\x1b[27;7;98~", Sent(Ctrl('b', kAlt), 0x02)},
      {"xterm, modifyOtherKeys 2", "Alt-B", "\x1b[27;3;98~", Text("b", kAlt)},
      {"xterm, modifyOtherKeys 2", "Alt-F", "\x1b[27;9;102~", Text("f", kAlt)},  // Meta
      {"xterm, modifyOtherKeys 2", "X", "\x1b[27;2;88~", Text("X")},
      {"xterm, modifyOtherKeys 2", "Shift-space", "\x1b[27;2;32~", Text(" ")},
      {"xterm, modifyOtherKeys 2", "Alt-\u00e9", "\x1b[27;3;233~", Text("\u00e9", kAlt)},
      {"xterm, modifyOtherKeys 2", "Ctrl-Enter", "\x1b[27;5;13~", K(kEnter, kCtrl)},
      {"xterm, modifyOtherKeys 2", "Shift-Tab", "\x1b[27;2;9~", K(kTab, kShift)},
      {"xterm, modifyOtherKeys 2", "Ctrl-Tab", "\x1b[27;5;9~", K(kTab, kCtrl)},
      {"xterm, modifyOtherKeys 2", "Alt-Backspace", "\x1b[27;3;127~", K(kBackspace, kAlt)},
      {"xterm, modifyOtherKeys 2", "Alt-Escape", "\x1b[27;3;27~", kNothing},
      {"xterm, modifyOtherKeys 2", "Ctrl-1", "\x1b[27;5;49~", kNothing},
      {"xterm, formatOtherKeys 1", "Ctrl-A", "\x1b[97;5u", Sent(Ctrl('a'), 0x01)},
      {"xterm, formatOtherKeys 1", "X", "\x1b[88;2u", Text("X")},
      {"xterm, formatOtherKeys 1", "Alt-B", "\x1b[98;3u", Text("b", kAlt)},
      {"kitty", "Ctrl-Shift-A", "\x1b[97;6u", Sent(Ctrl('a'), 0x01)},
      {"kitty", "Shift-A", "\x1b[97;2u", Text("A")},
      {"kitty", "Ctrl-C", "\x1b[99;5u", Sent(Ctrl('c'), 0x03)},
      {"kitty", "Enter", "\x1b[13u", K(kEnter)},
      {"kitty", "Backspace", "\x1b[127u", K(kBackspace)},
      {"kitty", "Escape", "\x1b[27u", kNothing},
      {"kitty", "Ctrl-Left", "\x1b[1;5D", K(kLeft, kCtrl)},
      {"rxvt-unicode", "Home", "\x1b[7~", K(kHome)},
      {"rxvt-unicode", "End", "\x1b[8~", K(kEnd)},
      {"rxvt-unicode", "Shift-Home", "\x1b[7$", K(kHome, kShift)},
      {"rxvt-unicode", "Shift-Left", "\x1b[d", K(kLeft, kShift)},
      {"rxvt-unicode", "Ctrl-Left", "\x1bOd", K(kLeft, kCtrl)},
      {"rxvt-unicode", "Alt-Left", "\x1b\x1b[D", K(kLeft, kAlt)},
      {"rxvt-unicode", "Ctrl-Delete", "\x1b[3^", K(kDelete, kCtrl)},
      {"rxvt-unicode", "Shift-Delete", "\x1b[3$", K(kDelete, kShift)},
      {"st", "Delete, Alt-Delete", "\x1b[P", K(kDelete)},
      {"st", "Ctrl-Delete", "\x1b[M", K(kDelete, kCtrl)},
      {"st", "Shift-Delete", "\x1b[2K", K(kDelete, kShift)},
      {"st", "Shift-Home", "\x1b[2J", K(kHome, kShift)},
      {"st", "Shift-End", "\x1b[K", K(kEnd, kShift)},
      {"st", "Ctrl-End", "\x1b[J", K(kEnd, kCtrl)},
      {"st", "End", "\x1b[4~", K(kEnd)},
      {"st, keypad-transmit", "Delete", "\x1b[3~", K(kDelete)},
      {"st, keypad-transmit", "Shift-Home", "\x1b[1;2H", K(kHome, kShift)},
      {"mlterm", "Home", "\x1b[H", K(kHome)},
      {"mlterm", "Ctrl-Right", "\x1b[1;5C", K(kRight, kCtrl)},
      {"VTE", "End", "\x1b[F", K(kEnd)},
      {"VTE", "Ctrl-Delete", "\x1b[3;5~", K(kDelete, kCtrl)},
      {"alacritty", "Alt-Left", "\x1b[1;3D", K(kLeft, kAlt)},
      {"tmux", "Home", "\x1b[1~", K(kHome)},
      {"tmux", "End", "\x1b[4~", K(kEnd)},
      {"Linux console", "Backspace", "\x7f", K(kBackspace)},
  };
  // In the modifyOtherKeys rows the character code comes last: in "27;5;97~", 5 is Ctrl and 97 is
  // 'a'. The forms that end in 'u' put the code first, as in "97;5u". Shift on a character goes
  // into the text and not into the modifiers, so "97;2u" is a plain "A", but on Tab it stays a
  // modifier.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.terminal) + ": " + row.key);
    ExpectDecodes({row.sent, {row.want}});
  }
}

TEST(KeyDecoderTest, OtherCsiSequencesAreTakenWholeAsNothing) {
  const std::string digits(1000, '7');
  const std::string pairs = [] {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "1;";
    return text;
  }();
  const Case cases[] = {
      {"\x1b[I\x1b[O", {kNothing, kNothing}},  // focus in and out
      {"\x1b[?1;2cx", {kNothing, Text("x")}},
      {"\x1b[ qx", {kNothing, Text("x")}},
      {"\x1b[1;2;3A\x1b[2A\x1b[;5D\x1b[1;D\x1b[~",
       {kNothing, kNothing, kNothing, kNothing, kNothing}},
      {"\x1b[1;99999999999999999999D", {kNothing}},
      // A byte outside the sequence's classes ends it, and counts afresh.
      {"\x1b[1;5\x01", {kNothing, Ctrl('a')}},
      {"\x1b[\x7f", {kNothing, K(kBackspace)}},
      {"\x1b[1\x1b[D", {kNothing, K(kLeft)}},
      {"\x1b[\xc3\xa9", {kNothing, Text("\xc3\xa9")}},
      {"\x1b[[\r", {kNothing, K(kEnter)}},
      // However long, taken to its final byte and no further.
      {"\x1b[" + digits + "Dx", {kNothing, Text("x")}},
      {"\x1b[" + pairs + "Ax", {kNothing, Text("x")}},
      {"\x1b[" + digits + "$x", {kNothing, Text("x")}},
      {"\x1b[" + pairs + "$x", {kNothing}},  // here '$' is intermediate
      {"\x1b[" + digits + "\r", {kNothing, K(kEnter)}},
  };
  // The parameter of twenty nines does not fit in 64 bits, and must not wrap round to a number
  // that means a modifier. '$' ends a sequence with a single number, as in rxvt's Shift keys, so
  // the x after it is text; after a list with ';' it is an intermediate byte, and the x is then
  // the final byte and goes with the sequence.
  for (const Case& c : cases) ExpectDecodes(c);
}

TEST(KeyDecoderTest, Ss3Keys) {
  const Case cases[] = {
      {"\x1bOA\x1bOB\x1bOC\x1bOD", {K(kUp), K(kDown), K(kRight), K(kLeft)}},
      {"\x1bOH\x1bOF", {K(kHome), K(kEnd)}},
      {"\x1bO5D\x1bO2A", {K(kLeft, kCtrl), K(kUp, kShift)}},
      {"\x1bOa\x1bOb\x1bOc\x1bOd",
       {K(kUp, kCtrl), K(kDown, kCtrl), K(kRight, kCtrl), K(kLeft, kCtrl)}},
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {kNothing, kNothing, kNothing, kNothing}},
      {"\x1bOM", {K(kEnter)}},  // the keypad's Enter
      {"\x1bO" + std::string(1000, '5') + "Dx", {kNothing, Text("x")}},
      {"\x1bO1\x01", {kNothing, Ctrl('a')}},
  };
  // Two forms differ here from CSI. Small letters mean Ctrl after ESC O but Shift after ESC [, and
  // a single number is a modifier here, so "O2A" is Shift-Up while "[2A" is nothing.
  for (const Case& c : cases) ExpectDecodes(c);
}

TEST(KeyDecoderTest, EscapeBeforeAKeyIsAlt) {
  const Case cases[] = {
      {"\x1b" "b", {Text("b", kAlt)}},
      {"\x1b" "bc", {Text("b", kAlt), Text("c")}},
      {"a\x1b" "b", {Text("a"), Text("b", kAlt)}},
      {"\x1b \x1b\xc3\xa9", {Text(" ", kAlt), Text("\xc3\xa9", kAlt)}},
      {"\x1b\x7f\x1b\x08", {K(kBackspace, kAlt), K(kBackspace, kAlt)}},
      {"\x1b\x04\x1b\r\x1b\t",
       {Ctrl('d', kAlt), K(kEnter, kAlt), K(kTab, kAlt)}},
      {"\x1b\x1b[D\x1b\x1b[1;5D\x1b\x1bOA\x1b\x1b[3~",
       {K(kLeft, kAlt), K(kLeft, kCtrlAlt), K(kUp, kAlt), K(kDelete, kAlt)}},
      {"\x1b\x1b[27;5;9~", {K(kTab, kCtrlAlt)}},
      // ESC ESC before anything but a sequence: an Escape key press, then
      // the second ESC as if it came alone.
      {"\x1b\x1b" "b", {kNothing, Text("b", kAlt)}},
      {"\x1b\x1b\x1b[D", {kNothing, K(kLeft, kAlt)}},
      // ESC before bytes that are dropped, or before a key of no meaning.
      {"\x1b\x80x", {kNothing, Text("x")}},
      {std::string("\x1b\0", 2), {kNothing}},
  };
  // Alt is added to the modifiers a sequence already has: ESC before "\x1b[1;5D" gives Ctrl and
  // Alt. It covers one key, so in ESC "bc" the c is plain, and a dropped byte uses it up: after
  // ESC 0x80 the x has no Alt. The string with a NUL is given its length, or it would end after
  // the ESC.
  for (const Case& c : cases) ExpectDecodes(c);
}

TEST(KeyDecoderTest, BracketedPasteIsPastedText) {
  const std::string start = "\x1b[200~";
  const std::string end = "\x1b[201~";
  const Case cases[] = {
      {start + "hello" + end, {PastedText("hello")}},
      {start + "a\tb\t" + end, {PastedText("a\tb\t")}},
      {start + "a\rb\nc\r\nd" + end,
       {PastedText("a"), Pasted(K(kEnter)), PastedText("b"), Pasted(K(kEnter)),
        PastedText("c"), Pasted(K(kEnter)), PastedText("d")}},
      {start + "\r\n\n\r\r\r\n" + end,
       {Pasted(K(kEnter)), Pasted(K(kEnter)), Pasted(K(kEnter)),
        Pasted(K(kEnter)), Pasted(K(kEnter))}},
      // A CR at the paste's end, then an LF typed: two line ends.
      {start + "a\r" + end + "\n",
       {PastedText("a"), Pasted(K(kEnter)), K(kEnter)}},
      // Other controls are dropped, ESC included; what follows ESC is text.
      {start + "before\x1b[31mred\x1b[0mafter" + end,
       {PastedText("before[31mred[0mafter")}},
      {start + "\x1b[D\x1b\x1b[201x" + end, {PastedText("[D[201x")}},
      {start + "a\x01\x08\x7f\x1b\x1f" "b\xc2\x85\xff" "c" + end,
       {PastedText("abc")}},
      {start + "a" + start + "b" + end, {PastedText("ab")}},
      // Typed text on either side stays apart from the pasted text.
      {"x" + start + "y" + end + "z",
       {Text("x"), PastedText("y"), Text("z")}},
      {start + end + end + "\x1b[D", {K(kLeft)}},
  };
  // CR LF in a paste is one line end, though typed it is two keys. The run "\r\n\n\r\r\r\n" splits
  // into CR LF, LF, CR, CR, CR LF, which makes five. A tab is text here and not the Tab key, and a
  // start mark inside a paste or an end mark outside one gives no key at all, not even kNothing.
  for (const Case& c : cases) ExpectDecodes(c);
}

TEST(KeyDecoderTest, PasteGoesOnAcrossNextAndFeed) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.InPaste());
  decoder.Feed("\x1b[200~one\rtwo\r");
  EXPECT_EQ(decoder.Next(), PastedText("one"));
  EXPECT_TRUE(decoder.InPaste());
  EXPECT_EQ(decoder.Next(), Pasted(K(kEnter)));
  EXPECT_EQ(decoder.Next(), PastedText("two"));
  EXPECT_EQ(decoder.Next(), Pasted(K(kEnter)));
  EXPECT_EQ(decoder.Next(), std::nullopt);
  EXPECT_TRUE(decoder.InPaste());
  // The CR above was given out at once, without waiting to see whether an LF follows. The decoder
  // must therefore remember it across Feed and drop this LF, or one pasted line end would count
  // twice. The cut-off "\x1b[20" may be the end mark, so it is held back and not given as text.
  decoder.Feed("\nthree\x1b[20");
  EXPECT_EQ(decoder.Next(), PastedText("three"));
  EXPECT_EQ(decoder.Next(), std::nullopt);
  EXPECT_TRUE(decoder.InPaste());
  // This completes the end mark, so the CR after it is typed and comes without the pasted flag.
  decoder.Feed("1~\r");
  EXPECT_EQ(decoder.Next(), K(kEnter));
  EXPECT_FALSE(decoder.InPaste());
  EXPECT_FALSE(decoder.HasPending());
}

TEST(KeyDecoderTest, FlushEndsWhatIsPending) {
  struct FlushCase {
    std::string input;
    std::vector<Key> before;      // what Next gives before the flush
    std::optional<Key> flushed;   // what Flush gives
    Key after;                    // what "x" then gives
  };
  // One or two pending ESCs flush to a single kNothing, the Escape key. A sequence or character
  // that was cut off gives no key at all, and neither does an ESC inside a paste, where it may be
  // the start of the end mark.
  const FlushCase cases[] = {
      {"\x1b", {}, kNothing, Text("x")},  // the Escape key
      {"\x1b\x1b", {}, kNothing, Text("x")},
      {"a\x1b", {Text("a")}, kNothing, Text("x")},
      {"\x1b[1;5", {}, std::nullopt, Text("x")},
      {"\x1bO", {}, std::nullopt, Text("x")},
      {"\x1b\x1b[", {}, std::nullopt, Text("x")},
      {"\x1b[" + std::string(1000, '1'), {}, std::nullopt, Text("x")},
      {"\xe4\xb8", {}, std::nullopt, Text("x")},
      {"\x1b\xc3", {}, std::nullopt, Text("x")},
      // Inside a paste, a cut-off mark is dropped and the paste goes on.
      {"\x1b[200~a\x1b[20", {PastedText("a")}, std::nullopt, PastedText("x")},
      {"\x1b[200~\x1b", {}, std::nullopt, PastedText("x")},
  };
  for (const FlushCase& c : cases) {
    SCOPED_TRACE(Quote(c.input));
    KeyDecoder decoder;
    decoder.Feed(c.input);
    std::vector<Key> before;
    while (std::optional<Key> key = decoder.Next()) before.push_back(*key);
    EXPECT_EQ(before, c.before);
    EXPECT_TRUE(decoder.HasPending());
    EXPECT_EQ(decoder.Flush(), c.flushed);
    EXPECT_FALSE(decoder.HasPending());
    EXPECT_EQ(decoder.Next(), std::nullopt);
    decoder.Feed("x");
    // The x shows that nothing of the flushed bytes is left to act on it: after a flushed ESC it
    // has no Alt, and inside a paste it is still pasted.
    EXPECT_EQ(decoder.Next(), c.after);
  }
}

TEST(KeyDecoderTest, EndlessSequenceReadInPiecesEndsAsNothing) {
  // A megabyte of parameters, read as a terminal would send it.
  KeyDecoder decoder;
  decoder.Feed("\x1b[");
  const std::string chunk(4096, '9');
  // 256 chunks of 4096 bytes are 1,048,576 digits. The asserts stop the test at the first failure,
  // where an EXPECT could report it for every chunk.
  for (int i = 0; i < 256; ++i) {
    decoder.Feed(chunk);
    ASSERT_EQ(decoder.Next(), std::nullopt);
    ASSERT_TRUE(decoder.HasPending());
  }
  // The '~' ends the sequence, and the whole megabyte counts as one key of no meaning. The Left
  // after it shows that the decoder reads afresh from there.
  decoder.Feed("~\x1b[D");
  EXPECT_EQ(decoder.Next(), kNothing);
  EXPECT_EQ(decoder.Next(), K(kLeft));
  EXPECT_FALSE(decoder.HasPending());
}

}  // namespace
}  // namespace gitmsg
