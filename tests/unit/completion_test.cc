/*
 * Checks completion with tables of rows, each passed straight to the function under test. The
 * first table gives Complete() the typed text and a word list, and compares both halves of its
 * answer: the text to insert and the words to list. The second asks IsOfferable() about one word
 * at a time.
 */
#include "terminal/completion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gitmsg {
namespace {

TEST(CompletionTest, InsertsWhatAllMatchesShareOrListsThem) {
  const std::vector<std::string> types = {"feat", "fix", "docs", "style", "refactor",
                                          "perf", "test", "chore"};
  const std::vector<std::string> scopes = {"核心", "核对", "api", "e\xCC\x81t\xC3\xA9",
                                           "e\xCC\x82"};
  struct Case {
    const char* name;
    // Held by reference, so types and scopes must outlive the rows.
    const std::vector<std::string>& words;
    std::string typed;
    // Only what follows the typed text: "fe" with its one match "feat" gives "at", while "f" gives
    // nothing, as "feat" and "fix" part right after it.
    std::string insert;
    std::vector<std::string> list;
  } cases[] = {
      {"one match", types, "fe", "at", {}},
      {"several go on alike", types, "f", "", {"feat", "fix"}},
      {"nothing typed", types, "", "", types},
      {"a single complete match lists nothing", types, "feat", "", {}},
      {"no match", types, "x", "", {}},
      {"Chinese shared prefix", scopes, "核", "", {"核心", "核对"}},
      {"Chinese one match", scopes, "a", "pi", {}},
      // "e" + U+0301 and "e" + U+0302 share only the "e": no half cluster
      // is inserted.
      {"clusters are not cut", scopes, "e", "", {"e\xCC\x81t\xC3\xA9", "e\xCC\x82"}},
      {"a typed cluster start is completed", scopes, "e\xCC\x81", "t\xC3\xA9", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Completion completion = Complete(c.typed, c.words);
    EXPECT_EQ(completion.insert, c.insert);
    EXPECT_EQ(completion.list, c.list);
  }
}

TEST(CompletionTest, OnlyCleanTextIsOffered) {
  struct Case {
    std::string word;
    // A space passes, but an empty word, a control character or an invalid byte does not.
    bool offerable;
  } cases[] = {
      {"api", true},
      {"核心", true},
      {"a b", true},
      {"", false},
      {"\x1b[31mred\x1b[0m", false},
      {"a\tb", false},
      {"a\x7f", false},
      {"a\xC2\x9B" "31m", false},  // C1 CSI
      {"\xFF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(IsOfferable(c.word), c.offerable);
  }
}

}  // namespace
}  // namespace gitmsg
