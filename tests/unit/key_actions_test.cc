/*
 * Runs a terminal's bytes through the key decoder and ApplyKey, and checks the answer, cursor,
 * output and step that come of them. Most tests go through Apply, which loads a line with a bar
 * for its cursor, applies the decoded keys in turn and writes the model back in the same notation.
 * The EditState outlives each Apply, so a test can draw the line, apply a key, and see how the
 * next drawing differs.
 */
#include "terminal/key_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"
#include "text/unicode.h"

namespace gitmsg {
namespace {

// An answer with its cursor written as "|": "ab|c" is "abc" with the
// cursor before "c".
void SetLine(LineModel& model, std::string_view line) {
  // The line must hold a bar. Without one, find gives npos, npos + 1 wraps to 0, and the whole
  // line would be appended to itself.
  size_t bar = line.find('|');
  std::string text(line.substr(0, bar));
  text += line.substr(bar + 1);
  model.Replace(text);
  model.MoveHome();
  while (model.cursor() < bar && model.MoveRight()) {
  }
}

// Built by appending: g++ 12 at -O3 raises a false -Wrestrict on an insert.
std::string ShownLine(const LineModel& model) {
  const std::string& text = model.text();
  std::string line = text.substr(0, model.cursor());
  line += '|';
  line += text.substr(model.cursor());
  return line;
}

// The keys a terminal's bytes decode to, a lone ESC at the end included.
std::vector<Key> KeysOf(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  std::vector<Key> keys;
  while (std::optional<Key> key = decoder.Next()) keys.push_back(*key);
  // Next holds a lone ESC back, as it may begin a sequence, and Flush gives it out as a key.
  // Without this the lone Escape case would apply no key and prove nothing.
  if (std::optional<Key> key = decoder.Flush()) keys.push_back(*key);
  return keys;
}

// The step is that of the last key applied, and stays kGoOn when the bytes decode to no key.
struct Applied {
  std::string line;
  std::string output;  // all the keys' output, in order
  EditStep step = EditStep::kGoOn;
};

Applied Apply(EditState& state, std::string_view line, std::string_view bytes) {
  SetLine(state.model, line);
  Applied applied;
  for (const Key& key : KeysOf(bytes)) {
    KeyAction action = ApplyKey(state, key);
    applied.output += action.output;
    applied.step = action.step;
    if (action.step != EditStep::kGoOn) break;
  }
  applied.line = ShownLine(state.model);
  return applied;
}

TEST(KeyActionsTest, KeysEditTheLine) {
  struct Case {
    const char* name;
    std::string line;
    std::string bytes;
    std::string want;
  } cases[] = {
      {"a character goes in at the cursor", "ab|c", "x", "abx|c"},
      {"Left, Right, Home and End", "ab|c", "\x1b[D\x1b[D\x1b[C\x1b[H", "|abc"},
      {"End", "|abc", "\x1b[F", "abc|"},
      {"Ctrl-A and Ctrl-E", "ab|c", "\x01x\x05y", "xabcy|"},
      {"Ctrl-B and Ctrl-F", "ab|c", "\x02\x02\x06x", "ax|bc"},
      {"Backspace erases before the cursor", "ab|c", "\x7f", "a|c"},
      {"Ctrl-H is Backspace", "ab|c", "\x08", "a|c"},
      {"Delete erases after the cursor", "ab|c", "\x1b[3~", "ab|"},
      {"Ctrl-D inside the line erases after the cursor", "a|bc", "\x04", "a|c"},
      {"Ctrl-D at the end does nothing", "abc|", "\x04", "abc|"},
      {"Ctrl-K erases to the end", "foo |bar", "\x0b", "foo |"},
      {"Ctrl-U erases the whole line", "foo |bar", "\x15", "|"},
      {"Ctrl-W erases back over a spaced word", "foo-bar baz|", "\x17", "foo-bar |"},
      {"Ctrl-W takes the spaces before the word too", "foo bar  |", "\x17", "foo |"},
      {"Alt-B goes to the start of the word before", "foo bar|", "\x1b" "b", "foo |bar"},
      {"Alt-F goes to the end of the word after", "|foo bar", "\x1b" "f", "foo| bar"},
      {"Alt-D erases the word after the cursor", "foo| bar baz", "\x1b" "d", "foo| baz"},
      {"Alt-D from a word's start", "foo |bar baz", "\x1b" "d", "foo | baz"},
      {"Alt-D at the end does nothing", "foo bar|", "\x1b" "d", "foo bar|"},
      {"Alt-D in capitals", "foo| bar baz", "\x1b" "D", "foo| baz"},
      {"Alt-Backspace erases the word before", "foo bar| baz", "\x1b\x7f", "foo | baz"},
      {"Ctrl-Left and Ctrl-Right go by words", "foo bar| baz", "\x1b[1;5D\x1b[1;5Cx",
       "foo barx| baz"},
      {"Alt-Left is Ctrl-Left", "foo bar|", "\x1b[1;3D", "foo |bar"},
      {"Ctrl-Delete erases the word after", "|foo bar", "\x1b[3;5~", "| bar"},
      {"Shift-Left is Left", "ab|c", "\x1b[1;2D", "a|bc"},
      {"Ctrl or Alt with Up or Down does nothing", "ab|c", "\x1b[1;5A\x1b[1;3B", "ab|c"},
      {"Alt with another letter does nothing", "ab|c", "\x1b" "x", "ab|c"},
      {"a lone Escape does nothing", "ab|c", "\x1b", "ab|c"},
      {"a key of no meaning does nothing", "ab|c", "\x1b[15~", "ab|c"},
      {"a paste goes in whole, tabs kept", "a|b", "\x1b[200~x\ty\x1b[201~", "ax\ty|b"},
      {"Tab without words does nothing", "ab|c", "\t", "ab|c"},
      {"Up and Down without words do nothing", "ab|c", "\x1b[A\x1b[B", "ab|c"},
      {"a cluster is taken whole", "e\u0301|x", "\x7f", "|x"},
  };
  // A hex escape in the table is cut off from a letter like b or d after it, which would be read
  // as one more hex digit. To trace a case: Ctrl-B, Ctrl-B, Ctrl-F on "ab|c" take the cursor from
  // 2 to 1, 0 and 1, and x goes in there, giving "ax|bc".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditState state;
    state.prompt = "> ";
    Applied applied = Apply(state, c.line, c.bytes);
    EXPECT_EQ(applied.line, c.want);
    EXPECT_EQ(applied.output, "");
    EXPECT_EQ(applied.step, EditStep::kGoOn);
  }
}

// Ending the line must leave it as it was, cursor included: Enter in "ab|c" neither splits the
// answer nor moves to its end. Ctrl-D ends the input on an empty line; on "a|bc" in the table
// above it erases the b.
TEST(KeyActionsTest, EnterAndCtrlDEndTheLine) {
  struct Case {
    const char* name;
    std::string line;
    std::string bytes;
    EditStep want;
  } cases[] = {
      {"Enter", "ab|c", "\r", EditStep::kEnter},
      {"a line feed", "ab|c", "\n", EditStep::kEnter},
      {"a pasted line end", "ab|c", "\x1b[200~\r\x1b[201~", EditStep::kEnter},
      {"Ctrl-D on an empty line", "|", "\x04", EditStep::kEndOfInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditState state;
    Applied applied = Apply(state, c.line, c.bytes);
    EXPECT_EQ(applied.step, c.want);
    EXPECT_EQ(applied.line, c.line);
    EXPECT_EQ(applied.output, "");
  }
}

// Ctrl-L clears the screen, and the line is then drawn from the top.
TEST(KeyActionsTest, CtrlLClearsTheScreen) {
  EditState state;
  state.prompt = "> ";
  SetLine(state.model, "ab|c");
  (void)DrawLine(state);
  Applied applied = Apply(state, "ab|c", "\x0c");
  EXPECT_EQ(Quote(applied.output), Quote("\x1b[H\x1b[2J"));
  EXPECT_EQ(applied.line, "ab|c");
  // The drawing starts with no move up. The last move is 4 columns: 2 for the prompt "> " and 2
  // for the "ab" before the cursor.
  EXPECT_EQ(Quote(DrawLine(state)), Quote("\r\x1b[J> abc\r\x1b[4C"));
}

// The callback holds a pointer to this object and returns a reference to its list, so an Offered
// must stay in place, uncopied, while a state uses its offer. Without the declared return type the
// lambda would return a copy.
struct Offered {
  std::vector<std::string> words;
  LineOffer offer;
  explicit Offered(std::vector<std::string> list, bool walk) : words(std::move(list)) {
    offer.words = [this]() -> const std::vector<std::string>& { return words; };
    offer.walk = walk;
  }
};

// Tab adds what is shared by the words that go on from the text before the cursor: for "fe" these
// are feat and feature, which share "feat". No case here draws a list, so the output stays empty.
TEST(KeyActionsTest, TabCompletesFromTheWordsOffered) {
  struct Case {
    const char* name;
    std::string line;
    std::string want;
  } cases[] = {
      {"the one word that goes on", "d|", "docs|"},
      {"what the words share", "fe|", "feat|"},
      {"from the text before the cursor only", "d|x", "docs|x"},
      {"nothing that matches", "z|", "z|"},
      {"a whole word", "docs|", "docs|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Offered offered({"feat", "feature", "fix", "docs", "bad\x1b[31m"}, false);
    EditState state;
    state.prompt = "> ";
    state.offer = &offered.offer;
    Applied applied = Apply(state, c.line, "\t");
    EXPECT_EQ(applied.line, c.want);
    EXPECT_EQ(applied.output, "");
  }
}

// Several words go on alike: Tab lists them under the answer, and the line
// is then drawn again below the list.
TEST(KeyActionsTest, TabListsTheWordsThatGoOnAlike) {
  Offered offered({"feat", "fix", "docs"}, false);
  EditState state;
  state.prompt = "> ";
  // Wide enough for the list on one row, but narrower than the 30 columns of the second prompt
  // below.
  state.columns = 24;
  state.offer = &offered.offer;
  SetLine(state.model, "f|");
  (void)DrawLine(state);
  Applied applied = Apply(state, "f|", "\t");
  EXPECT_EQ(applied.line, "f|");
  // The list wraps as the terminal wraps it: autowrap is on while it is drawn.
  EXPECT_EQ(Quote(applied.output),
            Quote("\r\x1b[J> f\r\x1b[3C\r\n\x1b[?7hfeat  fix\r\n\x1b[?7l"));
  EXPECT_EQ(Quote(DrawLine(state)), Quote("\r\x1b[J> f\r\x1b[3C"));

  // Below a prompt that wraps, the line is drawn again from the row after
  // the list, not from a row above it.
  state.prompt = "a prompt that takes two rows: ";
  SetLine(state.model, "f|");
  state.screen.Forget();
  (void)DrawLine(state);
  applied = Apply(state, "f|", "\t");
  EXPECT_TRUE(applied.output.ends_with("\r\n\x1b[?7hfeat  fix\r\n\x1b[?7l"))
      << Quote(applied.output);
  // A row count kept from before the list would put a move up ahead of the erase, so it is the
  // very beginning of the output that tells.
  std::string redrawn = DrawLine(state);
  EXPECT_TRUE(redrawn.starts_with("\r\x1b[Ja prompt")) << Quote(redrawn);
}

// Up walks to older words, Down back; the line being typed is first, and
// an edit made on the way is kept at its place of the walk.
TEST(KeyActionsTest, UpAndDownWalkTheWords) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string want;
  } cases[] = {
      {"Up to the newest", "\x1b[A", "new|"},
      {"Up twice", "\x1b[A\x1b[A", "old|"},
      {"no further than the oldest", "\x1b[A\x1b[A\x1b[A\x1b[A", "old|"},
      {"Down back to the line typed", "\x1b[A\x1b[B", "typ|"},
      {"Down at the start does nothing", "\x1b[B", "ty|p"},
      {"Ctrl-P and Ctrl-N", "\x10\x10\x0e", "new|"},
      {"an edit is kept", "\x1b[Ax\x1b[A\x1b[B", "newx|"},
      {"application mode", "\x1bOA\x1bOA\x1bOB", "new|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Newest first: Up goes from the typed line to index 0, then to 1, and stops there.
    Offered offered({"new", "old"}, true);
    EditState state;
    state.offer = &offered.offer;
    // For the kept edit: Up shows "new", x makes it "newx", Up goes on to "old", and Down comes
    // back to "newx", not to the word as offered. The typed "ty|p" comes back as "typ|", with the
    // cursor at the end.
    EXPECT_EQ(Apply(state, "ty|p", c.bytes).line, c.want);
  }

  // Words offered without a walk stay where they are.
  Offered offered({"new", "old"}, false);
  EditState state;
  state.offer = &offered.offer;
  EXPECT_EQ(Apply(state, "ty|p", "\x1b[A\x10").line, "ty|p");
}

}  // namespace
}  // namespace gitmsg
