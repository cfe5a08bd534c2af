/*
 * Checks TerminalRewraps() against a table of environments, one for each terminal setup. The test
 * first removes a list of terminal variables and then sets the case's own, so that those of the
 * terminal running the tests do not decide the answer. ScopedEnv objects hold both steps and put
 * the environment back before the next case.
 */
#include "platform/terminal_kind.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "test_support.h"

namespace gitmsg {
namespace {

using test_support::ScopedEnv;

// Where xterm, st and mlterm run us, and where something that re-wraps
// stands between, or another terminal inherited their variables.
TEST(TerminalKindTest, TerminalsThatKeepTheirRowsOnAResize) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> env;
    bool rewraps;
  } cases[] = {
      {"xterm", {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}}, false},
      {"xterm-256color", {{"TERM", "xterm-256color"}, {"XTERM_VERSION", "XTerm(379)"}}, false},
      {"st", {{"TERM", "st-256color"}}, false},
      {"mlterm", {{"TERM", "xterm"}, {"MLTERM", "3.9.0"}}, false},
      {"tmux in xterm", {{"TERM", "screen"}, {"XTERM_VERSION", "XTerm(379)"}, {"TMUX", "/s,1,0"}},
       true},
      {"VTE started from xterm",
       {{"TERM", "xterm-256color"}, {"XTERM_VERSION", "XTerm(379)"}, {"VTE_VERSION", "7006"}},
       true},
      {"kitty started from xterm", {{"TERM", "xterm-kitty"}, {"XTERM_VERSION", "XTerm(379)"}},
       true},
      {"another xterm-like terminal", {{"TERM", "xterm-256color"}}, true},
      {"no TERM", {}, true},
  };
  // A variable that a case sets belongs in this list too, or a value from the surrounding shell
  // would reach the other cases.
  const char* const kNames[] = {"TERM",          "XTERM_VERSION",       "MLTERM",
                                "TMUX",          "STY",                 "VTE_VERSION",
                                "KITTY_WINDOW_ID", "ALACRITTY_WINDOW_ID", "KONSOLE_VERSION",
                                "WEZTERM_PANE",  "TERM_PROGRAM"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<ScopedEnv>> unset;
    for (const char* name : kNames) unset.push_back(std::make_unique<ScopedEnv>(name, nullptr));
    // Declared after `unset`, so it is destroyed first: the case's values go, then the values from
    // before the test return.
    std::vector<std::unique_ptr<ScopedEnv>> set;
    for (const auto& [name, value] : c.env) set.push_back(std::make_unique<ScopedEnv>(name, value));
    EXPECT_EQ(TerminalRewraps(), c.rewraps);
  }
}

}  // namespace
}  // namespace gitmsg
