// The line editor's harder cases, in a tmux pane (or a pseudo-terminal of
// our own, for the one that goes away): keys held with Shift, Ctrl or Alt,
// sequences it does not know, and keys with nothing to do at the type
// question; characters of several code points, and keys at random over them;
// answers that wrap or grow taller than the window; pastes; twenty suspends,
// and windows resized where an answer or a question wraps; a terminal type
// nobody describes, a terminal that goes away, and the terminals where no
// editor belongs. Most answers are given at the subject question;
// ExpectSameEnd holds an edited run to the run of its final answer typed
// under TERM=dumb.

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editing_helpers.h"
#include "harness.h"
#include "tmux_screen.h"

namespace gitmsg::e2e {
namespace {

// Characters of several code points: e and a combining acute accent, and a
// heart with the selector that asks for its emoji form.
constexpr char kAccentedE[] = "e\u0301";
constexpr char kHeart[] = "\u2764\ufe0f";

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

std::string Subject(const std::string& answer) { return "feat(s): " + answer + "\n"; }

// Answers the type and scope questions, lets `subject` act at the subject
// question, presses Enter, and leaves the three optional answers empty.
Outcome WithSubject(const std::string& term, int columns,
                    const std::function<void(TmuxScreen&)>& subject, int rows = 50) {
  return RunOnScreen(term, columns, rows, [&](TmuxScreen& screen) {
    screen.Play({{kTypeQuestion, 1, {"1", "Enter"}}, {kScopeQuestion, 1, {"s", "Enter"}}});
    if (!screen.WaitFor(kSubjectQuestion)) {
      ADD_FAILURE() << "never saw the subject question; the screen:\n" << screen.Screen();
      return;
    }
    subject(screen);
    screen.Keys({"Enter"});
    screen.Play({{kBodyQuestion, 1, {"Enter"}},
                 {kBreakingChangeQuestion, 1, {"Enter"}},
                 {kClosesQuestion, 1, {"Enter"}}});
  });
}

Outcome TypedSubject(const std::string& term, int columns, const Keys& keys) {
  return WithSubject(term, columns, [&keys](TmuxScreen& screen) { screen.Keys(keys); });
}

// The subject typed plainly under TERM=dumb.
Outcome PlainSubject(int columns, const Keys& keys) { return TypedSubject("dumb", columns, keys); }

// An edited run ended as the plain one did, and said nothing on standard error.
void ExpectSameEnd(const Outcome& edited, const Outcome& plain) {
  EXPECT_EQ(edited.result.exit_code, 0);
  EXPECT_EQ(edited.message, plain.message);
  EXPECT_EQ(edited.screen, plain.screen);
  EXPECT_EQ(edited.errors, "");
}

// The subject committed is `answer`, and the screen shows it after the
// question as it was left.
void ExpectAnswered(const Outcome& edited, const std::string& answer) {
  EXPECT_EQ(edited.message, Subject(answer));
  EXPECT_NE(edited.screen.find(std::string("\n") + kSubjectQuestion + answer + "\n\n"),
            std::string::npos)
      << edited.screen;
}

// Where the screen's last row is `text`.
std::function<bool(const std::string&)> LastRowIs(const std::string& text) {
  return [text](const std::string& screen) {
    size_t start = screen.rfind('\n', screen.size() - 2);
    start = start == std::string::npos ? 0 : start + 1;
    return screen.compare(start, std::string::npos, text + "\n") == 0;
  };
}

// The screen from the last place `text` begins.
std::string From(const std::string& screen, const std::string& text) {
  size_t at = screen.rfind(text);
  return at == std::string::npos ? "" : screen.substr(at);
}

// The columns `text` takes; for ASCII and CJK text only, where each
// character of three bytes in UTF-8 takes two columns.
int Columns(std::string_view text) {
  int columns = 0;
  for (size_t i = 0; i < text.size();) {
    bool wide = (static_cast<unsigned char>(text[i]) & 0xF0) == 0xE0;
    columns += wide ? 2 : 1;
    i += wide ? 3 : 1;
  }
  return columns;
}

// Whether `marker`, an ASCII character shown once, is on the screen with
// the cursor right after it.
bool CursorJustAfter(TmuxScreen& screen, char marker) {
  std::istringstream rows(screen.Screen());
  TmuxScreen::Cursor cursor = screen.CursorAt();
  int row = 0;
  for (std::string line; std::getline(rows, line); ++row) {
    size_t at = line.find(marker);
    if (at != std::string::npos) {
      return cursor.row == row && cursor.column == Columns(line.substr(0, at)) + 1;
    }
  }
  return false;
}

// Keys that xterm and tmux send with Shift, Ctrl or Alt held: each acts as
// the key alone, moves or erases a word, or does nothing, and none types
// the tail of its sequence into the answer.
TEST(EditorE2E, KeysWithModifiers) {
  struct Case {
    const char* name;
    Keys keys;
    std::string answer;
  } cases[] = {
      {"Shift with Left, Right, Home or End is the key alone",
       {"abc", "S-Left", "X", "S-Home", "Y", "S-End", "Z", "S-Left", "S-Left", "S-Right", "W"},
       "YabXcWZ"},
      {"Shift with Up or Down walks nothing here", {"ab", "S-Up", "S-Down", "c"}, "abc"},
      {"Ctrl-Left and Alt-Left go to the start of a word",
       {"one two three", "C-Left", "X", "M-Left", "M-Left", "Y"},
       "one Ytwo Xthree"},
      {"Ctrl-Right and Alt-Right go to the end of a word",
       {"one two three", "Home", "C-Right", "X", "M-Right", "Y"},
       "oneX twoY three"},
      {"Ctrl-Delete and Alt-Delete erase the word after the cursor",
       {"one two three", "Home", "C-DC", "M-DC", "X"},
       "X three"},
      {"Shift-Delete is Delete", {"abc", "Home", "S-DC", "End", "d"}, "bcd"},
      {"Ctrl or Alt with Up or Down does nothing",
       {"ab", "C-Up", "C-Down", "M-Up", "M-Down", "c"},
       "abc"},
      {"Ctrl-D inside the answer erases the character under the cursor",
       {"abc", "Left", "Left", "C-d", "x"},
       "axc"},
      {"Ctrl-D at the end of an answer neither ends it nor erases", {"abc", "C-d", "C-d", "d"},
       "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome edited = TypedSubject("xterm-256color", 80, c.keys);
    ExpectAnswered(edited, c.answer);
  }
}

// Sequences sent as the bytes a terminal writes: those of keys the editor
// knows in another form act as that key, and the rest, however long, do
// nothing.
TEST(EditorE2E, SequencesSentAsBytes) {
  struct Case {
    const char* name;
    Keys before;
    std::string bytes;
    Keys after;
    std::string answer;
  } cases[] = {
      {"Ctrl-Left in xterm's form", {"one two"}, "\x1b[1;5D", {"X"}, "one Xtwo"},
      {"Ctrl-Delete in xterm's form",
       {"one two three", "Home"},
       "\x1b[3;5~",
       {"X"},
       "X two three"},
      {"Left and Right in application mode", {"abc"}, "\x1bOD\x1bOD\x1bOC", {"X"}, "abXc"},
      {"Ctrl-Tab as xterm's modifyOtherKeys sends it", {"ab"}, "\x1b[27;5;9~", {"c"}, "abc"},
      // Whether it is Ctrl-A or nothing, End puts the cursor back.
      {"Ctrl-A in the CSI u form", {"ab"}, "\x1b[97;5u", {"End", "c"}, "abc"},
      {"Ctrl-F5", {"ab"}, "\x1b[15;5~", {"c"}, "abc"},
      // st without keypad-transmit mode.
      {"st's Delete", {"abc", "Home"}, "\x1b[P", {"X"}, "Xbc"},
      {"st's Ctrl-Delete", {"one two three", "Home"}, "\x1b[M", {"X"}, "X two three"},
      {"st's Shift-Home", {"abc"}, "\x1b[2J", {"X"}, "Xabc"},
      {"st's Shift-End", {"abc", "Home"}, "\x1b[K", {"X"}, "abcX"},
      {"st's Ctrl-End", {"abc", "Home"}, "\x1b[J", {"X"}, "abcX"},
      // xterm's modifyOtherKeys 2: a shifted letter, Alt-B, Ctrl-A and Ctrl-E.
      {"X as modifyOtherKeys sends it", {"ab"}, "\x1b[27;2;88~", {"c"}, "abXc"},
      {"Alt-B as modifyOtherKeys sends it", {"one two"}, "\x1b[27;3;98~", {"X"}, "one Xtwo"},
      {"Ctrl-A and Ctrl-E as modifyOtherKeys sends them",
       {"ab"},
       "\x1b[27;5;97~X\x1b[27;5;101~",
       {"c"},
       "Xabc"},
      {"an SS3 sequence of no key", {"ab"}, "\x1bOX", {"c"}, "abc"},
      {"a CSI sequence longer than any key's",
       {"ab"},
       "\x1b[" + Repeat("12;", 200) + "45z",
       {"c"},
       "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome edited = WithSubject("screen", 80, [&c](TmuxScreen& screen) {
      screen.Keys(c.before);
      screen.Bytes(c.bytes);
      screen.Keys(c.after);
    });
    ExpectAnswered(edited, c.answer);
  }
}

// Backspace, Delete and Left take a whole character as a reader sees it:
// e with a combining accent, a heart with its emoji selector, an emoji of
// two columns. What the screen shows and what is committed agree.
TEST(EditorE2E, CharactersOfSeveralCodePointsAreEditedWhole) {
  struct Case {
    const char* name;
    Keys keys;
    std::string answer;
  } cases[] = {
      {"Backspace after e and a combining accent",
       {std::string("caf") + kAccentedE, "BSpace"},
       "caf"},
      {"Backspace after a heart and its selector", {std::string("a") + kHeart, "BSpace"}, "a"},
      {"Home, then a letter, before a heart",
       {std::string("a") + kHeart + "b", "Home", "X"},
       std::string("Xa") + kHeart + "b"},
      {"Delete at a decomposed é", {std::string(kAccentedE) + "abc", "Home", "DC"}, "abc"},
      {"Left over an accented letter and an emoji, then Backspace",
       {std::string("x👍") + kAccentedE, "Left", "Left", "BSpace", "y"},
       std::string("y👍") + kAccentedE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameEnd(TypedSubject("screen", 80, c.keys), PlainSubject(80, {c.answer}));
  }

  // Ctrl-L draws the question and the answer again, accent included, at the
  // top of a clear screen.
  std::string answer = std::string("caf") + kAccentedE + " x";
  std::string top = kSubjectQuestion + answer + "\n";
  Outcome redrawn = WithSubject("screen", 80, [&](TmuxScreen& screen) {
    screen.Keys({answer, "C-l"});
    EXPECT_TRUE(screen.WaitForScreen([&top](const std::string& shown) { return shown == top; }))
        << screen.Screen();
  });
  EXPECT_EQ(redrawn.message, Subject(answer));
}

// Home in an answer that wrapped onto a second row: the question's row keeps
// the question, while the answer is edited and after.
TEST(EditorE2E, HomeInATwoRowAnswerKeepsTheQuestionRow) {
  std::string xs(76, 'x');
  // The question takes 30 of the 80 columns.
  std::string rows = std::string("\n") + kSubjectQuestion + "Z" + std::string(49, 'x') + "\n" +
                     std::string(27, 'x') + "\n";
  Outcome edited = WithSubject("screen", 80, [&](TmuxScreen& screen) {
    screen.Keys({xs, "Home", "Z"});
    EXPECT_TRUE(screen.WaitForScreen(
        [&rows](const std::string& shown) { return shown.ends_with(rows); }))
        << screen.Screen();
  });
  ExpectSameEnd(edited, PlainSubject(80, {"Z" + xs}));
}

// Ctrl-Z in a shell with job control, then fg, again and again: each time
// the question and the answer come back, and typing goes on. Under bash,
// which puts its own modes back when a job stops, and under dash, which
// leaves the terminal as the job left it.
TEST(EditorE2E, SuspendedAndResumedTwentyTimes) {
  const std::vector<std::string> shells[] = {
      {"/bin/bash", "--norc", "--noprofile", "+o", "history", "-i"}, {"/bin/dash", "-i"}};
  for (const std::vector<std::string>& shell : shells) {
    SCOPED_TRACE(shell.front());
    TempRepo repo;
    repo.Stage("a.txt", "a\n");
    Environment env = TerminalEnv(repo, "screen");
    SetEnv(env, "PS1", std::string("$ "));
    SetEnv(env, "ENV", std::nullopt);
    TmuxScreen screen(shell, repo.path(), env, 80);
    screen.Play({{"$", 1, {GitMsgBinary(), "Enter"}}, {kTypeQuestion, 1, {"1", "Enter"}}});
    ASSERT_TRUE(screen.WaitFor(kScopeQuestion)) << screen.Screen();
    std::string answer;
    for (char letter = 'a'; letter < 'a' + 20; ++letter) {
      SCOPED_TRACE(letter);
      answer += letter;
      screen.Keys({std::string(1, letter)});
      ASSERT_TRUE(screen.WaitForScreen(LastRowIs(kScopeQuestion + answer))) << screen.Screen();
      screen.Keys({"C-z"});
      ASSERT_TRUE(screen.WaitForScreen(LastRowIs("$"))) << screen.Screen();
      screen.Keys({"fg", "Enter"});
      ASSERT_TRUE(screen.WaitForScreen(LastRowIs(kScopeQuestion + answer))) << screen.Screen();
    }
    screen.Keys({"Enter"});
    std::vector<KeyStep> rest = SubjectOnwards();
    rest.push_back({"create mode 100644 a.txt", 1, {"exit", "Enter"}});
    screen.Play(rest);
    EXPECT_EQ(screen.Wait().exit_code, 0);
    EXPECT_EQ(repo.StoredMessage(), "feat(" + answer + "): sub\n");
  }
}

// A terminal type nobody describes is edited like any other, without a
// word about it, and an insert inside a wrapped answer draws each row once.
TEST(EditorE2E, AnUnknownTerminalTypeIsEditedQuietly) {
  std::string block = "一二三四五abcde";
  Keys keys = {Repeat(block, 4)};
  for (int i = 0; i < 12; ++i) keys.push_back("Left");
  keys.insert(keys.end(), {"XYZ", "Home", "1", "End", "2"});
  // Appended to, not put in front: that makes g++ 12 at -O3 warn falsely (-Wrestrict).
  std::string answer = "1";
  answer += Repeat(block, 2) + "一二三四五abc" + "XYZ" + "de" + block + "2";
  ExpectSameEnd(TypedSubject("foo-unknown", 40, keys), PlainSubject(40, {answer}));
}

// An answer of more rows than the window has, typed or pasted: Home and End
// bring its start and its end into view, with the cursor where the next
// character goes.
TEST(EditorE2E, AnAnswerTallerThanTheWindow) {
  std::string text = Repeat("0123456789", 48);
  for (bool pasted : {false, true}) {
    SCOPED_TRACE(pasted ? "pasted" : "typed");
    Outcome edited = WithSubject(
        "screen", 40,
        [&](TmuxScreen& screen) {
          if (pasted) {
            screen.Paste(text);
          } else {
            screen.Keys({text});
          }
          EXPECT_TRUE(screen.WaitFor(text.substr(400))) << screen.Screen();
          screen.Keys({"Home", "X"});
          ASSERT_TRUE(screen.WaitFor("X0123456789")) << screen.Screen();
          EXPECT_TRUE(screen.WaitForScreen(
              [&screen](const std::string&) { return CursorJustAfter(screen, 'X'); }))
              << screen.Screen();
          screen.Keys({"End", "Y"});
          EXPECT_TRUE(screen.WaitFor("3456789Y")) << screen.Screen();
          EXPECT_TRUE(screen.WaitForScreen(
              [&screen](const std::string&) { return CursorJustAfter(screen, 'Y'); }))
              << screen.Screen();
        },
        10);
    EXPECT_EQ(edited.result.exit_code, 0);
    EXPECT_EQ(edited.message, Subject("X" + text + "Y"));
  }
}

// A paste is text: tabs stay, and escape sequences inside it run nothing
// (their ESC is dropped, the rest kept).
TEST(EditorE2E, PastedTextIsTakenAsText) {
  struct Case {
    const char* name;
    std::string pasted;
    Keys plain;  // the same answer typed under TERM=dumb
    std::string answer;
  } cases[] = {
      {"tabs", "col1\tcol2\tcol3", {"col1", "Tab", "col2", "Tab", "col3"}, "col1\tcol2\tcol3"},
      {"escape sequences",
       "before\x1b[31mred\x1b[0mafter",
       {"before[31mred[0mafter"},
       "before[31mred[0mafter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome edited =
        WithSubject("screen", 80, [&c](TmuxScreen& screen) { screen.Paste(c.pasted); });
    ExpectSameEnd(edited, PlainSubject(80, c.plain));
    EXPECT_EQ(edited.message, Subject(c.answer));
  }
}

TEST(EditorE2E, SixPastedLinesAnswerTheSixQuestions) {
  Outcome pasted = RunOnScreen("screen", 80, 50, [](TmuxScreen& screen) {
    ASSERT_TRUE(screen.WaitFor(kTypeQuestion)) << screen.Screen();
    screen.Paste("1\napi\nsub\nbody\nbreak\n#3\n");
  });
  Outcome plain = PlayInRepo("dumb", 80,
                             SixAnswers({{"1", "Enter"},
                                         {"api", "Enter"},
                                         {"sub", "Enter"},
                                         {"body", "Enter"},
                                         {"break", "Enter"},
                                         {"#3", "Enter"}}));
  ExpectSameEnd(pasted, plain);
  EXPECT_EQ(pasted.message, "feat(api): sub\n\nbody\n\nBREAKING CHANGE: break\n\nCloses fix #3\n");
}

// At the type question Up and Down walk nothing, and Tab after a whole
// type name has nothing to list.
TEST(EditorE2E, KeysThatLeaveTheTypeAsTyped) {
  struct Case {
    const char* name;
    Keys keys;
    std::string type;
  } cases[] = {
      {"Up and Down", {"fi", "Up", "Up", "Down", "x"}, "fix"},
      {"Tab after a whole name", {"feat", "Tab", "Tab"}, "feat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto answers = [](Keys type) {
      type.push_back("Enter");
      return SixAnswers({type, {"s", "Enter"}, {"sub", "Enter"}, {"Enter"}, {"Enter"}, {"Enter"}});
    };
    ExpectSameEnd(PlayInRepo("screen", 80, answers(c.keys)),
                  PlayInRepo("dumb", 80, answers({c.type})));
  }
}

// Keys at random over Chinese, accented and emoji characters, at three
// widths, and the answer they leave, worked out here one character (a base
// and its accents or selector) at a time.
RandomEdit EditCharactersAtRandom(unsigned seed, int count) {
  const std::vector<std::string> characters = {"一", "核", "a", "x", kAccentedE, kHeart, "👍"};
  const std::vector<std::string> moves = {"",      "",   "",     "Left", "Left",
                                          "Right", "BSpace", "DC", "Home", "End"};
  return EditAtRandom(seed, count, characters, moves, 16);
}

class RandomEditsAtAWidth : public testing::TestWithParam<int> {};

TEST_P(RandomEditsAtAWidth, LeaveTheAnswerWorkedOutAndItsScreen) {
  int columns = GetParam();
  for (unsigned seed : {1u, 2u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    RandomEdit edit = EditCharactersAtRandom(static_cast<unsigned>(columns) + seed, 100);
    // One key at a time, as typed, so that the editor draws after each.
    Outcome edited = WithSubject("screen", columns, [&edit](TmuxScreen& screen) {
      for (const std::string& key : edit.keys) screen.Keys({key});
    });
    EXPECT_EQ(edited.message, Subject(edit.answer));
    ExpectSameEnd(edited, PlainSubject(columns, {edit.answer}));
  }
}

INSTANTIATE_TEST_SUITE_P(EditorE2E, RandomEditsAtAWidth, testing::Values(80, 40, 20),
                         [](const testing::TestParamInfo<int>& width) {
                           return std::to_string(width.param) + "Columns";
                         });

// The window narrows or widens while the cursor is inside a wrapped answer;
// what is typed next lands where it was, and the question and the answer
// are drawn as they would be at the new width.
TEST(EditorE2E, ResizedWhileEditingAWrappedAnswer) {
  std::string block = "一二三四五六七八九十abcdefghij";
  std::string answer = Repeat(block, 2) + "一二三四五" + "XY" + "六七八九十abcdefghij";
  struct Case {
    int from;
    int to;
  } cases[] = {{80, 40}, {40, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " columns");
    Outcome edited = WithSubject("screen", c.from, [&](TmuxScreen& screen) {
      screen.Keys({Repeat(block, 3)});
      EXPECT_TRUE(screen.WaitFor(Repeat(block, 3))) << screen.Screen();
      for (int i = 0; i < 15; ++i) screen.Keys({"Left"});
      screen.Resize(c.to);
      screen.Keys({"XY"});
    });
    Outcome plain = PlainSubject(c.to, {answer});
    EXPECT_EQ(edited.message, plain.message);
    ASSERT_NE(From(plain.screen, kSubjectQuestion), "") << plain.screen;
    EXPECT_EQ(From(edited.screen, kSubjectQuestion), From(plain.screen, kSubjectQuestion));
  }
}

// The breaking-change question is 80 columns: narrowed from 120 to 40
// while it waits, it fills exactly two rows, and is drawn again there
// below the blank row that ends the body question, with nothing typed and
// with three characters typed.
TEST(EditorE2E, ResizedWhereThePromptFillsExactlyTwoRows) {
  ASSERT_EQ(Columns(kBreakingChangeQuestion), 80);
  for (std::string typed : {"", "abc"}) {
    SCOPED_TRACE("\"" + typed + "\" typed");
    auto answers = [&typed](bool resize) {
      return [&typed, resize](TmuxScreen& screen) {
        screen.Play({{kTypeQuestion, 1, {"1", "Enter"}},
                     {kScopeQuestion, 1, {"s", "Enter"}},
                     {kSubjectQuestion, 1, {"sub", "Enter"}},
                     {kBodyQuestion, 1, {"Enter"}}});
        ASSERT_TRUE(screen.WaitFor(kBreakingChangeQuestion)) << screen.Screen();
        if (!typed.empty()) screen.Keys({typed});
        ASSERT_TRUE(screen.WaitFor(std::string(kBreakingChangeQuestion) + typed));
        if (resize) screen.Resize(40);
        screen.Keys({"x", "Enter"});
        screen.Play({{kClosesQuestion, 1, {"Enter"}}});
      };
    };
    Outcome edited = RunOnScreen("screen", 120, 50, answers(true));
    Outcome plain = RunOnScreen("dumb", 40, 50, answers(false));
    EXPECT_EQ(edited.message, plain.message);
    ASSERT_NE(From(plain.screen, kSubjectQuestion), "") << plain.screen;
    EXPECT_EQ(From(edited.screen, kSubjectQuestion), From(plain.screen, kSubjectQuestion));
  }
}

// Where no editor belongs though standard input is a terminal, answers are
// read as lines: Tab is a character, and "fe" with it is no type, so the
// list comes again.
TEST(EditorE2E, LinesAreReadPlainlyWhereNoEditorBelongs) {
  struct Case {
    const char* name;
    std::string term;
    bool output_to_pipe;
  } cases[] = {
      {"TERM=emacs", "emacs", false},
      {"standard output into a pipe", "screen", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    repo.Stage("a.txt", "a\n");
    std::vector<std::string> command = {GitMsgBinary()};
    if (c.output_to_pipe) {
      command = {"/bin/sh", "-c", "\"$0\" | tee \"$1\"", GitMsgBinary(), repo.home() + "/log"};
    }
    TmuxScreen screen(command, repo.path(), TerminalEnv(repo, c.term), 80);
    screen.Play({{kTypeQuestion, 1, {"fe", "Tab", "Enter"}},
                 {kTypeQuestion, 2, {"1", "Enter"}},
                 {kScopeQuestion, 1, {"api", "Enter"}},
                 {kSubjectQuestion, 1, {"sub", "Enter"}},
                 {kBodyQuestion, 1, {"Enter"}},
                 {kBreakingChangeQuestion, 1, {"Enter"}},
                 {kClosesQuestion, 1, {"Enter"}}});
    screen.Wait();
    EXPECT_EQ(repo.StoredMessage(), "feat(api): sub\n");
  }
}

// The terminal goes away while an answer is typed (its master side is
// closed; SIGHUP is ignored, as under nohup, so that the read's failure is
// what the program meets). The run ends, commits nothing, and leaves
// nothing behind, whether the answer was required or the last, optional one.
TEST(EditorE2E, TheRunEndsWhenTheTerminalGoesAway) {
  struct Case {
    const char* name;
    // What to wait for, then what to type; the last step waits for the
    // echo of an answer typed in part.
    std::vector<std::pair<const char*, std::string>> steps;
  } cases[] = {
      {"at the scope", {{kTypeQuestion, "1\r"}, {kScopeQuestion, "ap"}, {"ap", ""}}},
      {"at the last question",
       {{kTypeQuestion, "1\r"},
        {kScopeQuestion, "api\r"},
        {kSubjectQuestion, "sub\r"},
        {kBodyQuestion, "\r"},
        {kBreakingChangeQuestion, "\r"},
        {kClosesQuestion, "#3"},
        {"#3", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempRepo repo;
    repo.Stage("a.txt", "a\n");
    PtySession session("/bin/sh", {"-c", "trap '' HUP; exec \"$0\"", GitMsgBinary()},
                       repo.path(), TerminalEnv(repo, "screen"));
    winsize size{24, 80, 0, 0};
    ASSERT_EQ(ioctl(session.master(), TIOCSWINSZ, &size), 0);
    for (const auto& [wait_for, keys] : c.steps) {
      ASSERT_TRUE(session.WaitFor(wait_for)) << session.output();
      session.Write(keys);
    }
    // /dev/null takes the master's place, which closes it.
    int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    ASSERT_GE(nothing, 0);
    ASSERT_EQ(dup2(nothing, session.master()), session.master());
    close(nothing);
    RunResult result = session.Wait();
    EXPECT_TRUE(result.exit_code == 1 || (result.signal != 0 && result.signal != SIGKILL))
        << "exit status " << result.exit_code << ", signal " << result.signal;
    EXPECT_FALSE(repo.HasCommit());
    EXPECT_EQ(repo.LeftoverMessageFiles(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace gitmsg::e2e
