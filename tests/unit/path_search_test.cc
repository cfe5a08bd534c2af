#include "text/path_search.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

namespace gitmsg {
namespace {

std::string Describe(const std::variant<std::string, LookupFailure>& found) {
  if (auto* path = std::get_if<std::string>(&found)) return *path;
  return std::get<LookupFailure>(found) == LookupFailure::kRelative ? "<relative>"
                                                                    : "<not found>";
}

TEST(FindInPathTest, TakesTheFirstExecutableAlongPath) {
  struct Case {
    std::string path_list;
    std::set<std::string> executables;
    std::string want;
  };
  const Case cases[] = {
      {"/a:/b", {"/b/git"}, "/b/git"},
      {"/a:/b", {"/a/git", "/b/git"}, "/a/git"},
      {"/a/:/b", {"/a/git"}, "/a/git"},
      {"/", {"/git"}, "/git"},
      {"/a::/b", {"/b/git"}, "/b/git"},
      {"/a:", {"/a/git", "./git"}, "/a/git"},
      // A relative hit is refused, not skipped, even with an absolute one
      // further on.
      {":/b", {"./git", "/b/git"}, "<relative>"},
      {"/a::/b", {"./git", "/b/git"}, "<relative>"},
      {"/a:", {"./git"}, "<relative>"},
      {":", {"./git"}, "<relative>"},
      {"bin:/usr/bin", {"bin/git", "/usr/bin/git"}, "<relative>"},
      {"bin:/usr/bin", {"/usr/bin/git"}, "/usr/bin/git"},
      {"./x", {"./x/git"}, "<relative>"},
      {"", {"./git", "git", "/git"}, "<not found>"},
      {":", {}, "<not found>"},
      {"/a:/b", {"/a/gi", "/b/git2", "/c/git"}, "<not found>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("PATH=" + c.path_list);
    auto found = FindInPath(c.path_list, "git", [&](const std::string& path) {
      return c.executables.count(path) != 0;
    });
    EXPECT_EQ(Describe(found), c.want);
  }
}

TEST(FindInPathTest, TriesEachEntryInOrder) {
  std::vector<std::string> tried;
  auto found = FindInPath("/a::b:/c/", "tool", [&](const std::string& path) {
    tried.push_back(path);
    return false;
  });
  EXPECT_EQ(Describe(found), "<not found>");
  EXPECT_EQ(tried, (std::vector<std::string>{"/a/tool", "./tool", "b/tool",
                                             "/c/tool"}));
}

TEST(FindInWindowsPathTest, TakesTheFirstFileAlongPathWithPathExt) {
  struct Case {
    std::string path_list;
    std::string path_ext;
    std::set<std::string> files;
    std::string want;
  };
  const Case cases[] = {
      {R"(C:\a;C:\b)", "", {R"(C:\b\git.exe)"}, R"(C:\b\git.exe)"},
      {R"(C:\a;C:\b)", "", {R"(C:\a\git.exe)", R"(C:\b\git.exe)"}, R"(C:\a\git.exe)"},
      // Within a folder PATHEXT's order wins; across folders PATH's does.
      {R"(C:\a)", "", {R"(C:\a\git.exe)", R"(C:\a\git.com)"}, R"(C:\a\git.com)"},
      {R"(C:\a;C:\b)", "", {R"(C:\a\git.cmd)", R"(C:\b\git.exe)"}, R"(C:\a\git.cmd)"},
      // PATHEXT's order, in lower case however PATHEXT spells it.
      {R"(C:\a)", ".EXE;.COM", {R"(C:\a\git.exe)", R"(C:\a\git.com)"}, R"(C:\a\git.exe)"},
      {R"(C:\a)", ".COM;.EXE;.BAT;.CMD", {R"(C:\a\git.exe)", R"(C:\a\git.EXE)"},
       R"(C:\a\git.exe)"},
      {R"(C:\a)", ".cmd", {R"(C:\a\git.exe)"}, "<not found>"},
      {R"(C:\a)", "cmd;;.bat", {R"(C:\a\git.cmd)"}, R"(C:\a\git.cmd)"},
      // An empty extension is skipped: kept, it would find "git." (which
      // Windows opens as "git") before git.cmd.
      {R"(C:\a)", ";.CMD;", {R"(C:\a\git)", R"(C:\a\git.)", R"(C:\a\git.cmd)"},
       R"(C:\a\git.cmd)"},
      // PATHEXT knows no quotes: a quoted extension names no file.
      {R"(C:\a)", R"(".EXE";.cmd)", {R"(C:\a\git.exe)", R"(C:\a\git.cmd)"}, R"(C:\a\git.cmd)"},
      {R"(C:\a)", R"(".EXE")", {R"(C:\a\git.exe)", R"(C:\a\git.".exe")", R"(C:\a\git.".EXE")"},
       "<not found>"},
      {R"(C:\a)", R"(".EXE;.CMD")", {R"(C:\a\git.exe)", R"(C:\a\git.cmd)"}, "<not found>"},
      // The name alone, without an extension, is not a program.
      {R"(C:\a)", "", {R"(C:\a\git)"}, "<not found>"},
      {R"(C:\a\;D:/b/)", "", {R"(D:/b/git.bat)"}, R"(D:/b/git.bat)"},
      {R"(\\server\tools)", "", {R"(\\server\tools\git.exe)"}, R"(\\server\tools\git.exe)"},
      // Quotes are dropped, and a ";" between them belongs to the entry.
      {R"("C:\Program Files\Git\cmd";C:\b)", "", {R"(C:\Program Files\Git\cmd\git.exe)"},
       R"(C:\Program Files\Git\cmd\git.exe)"},
      {R"("C:\x;y";C:\b)", "", {R"(C:\x;y\git.exe)"}, R"(C:\x;y\git.exe)"},
      {R"(C:\a;;C:\b)", "", {R"(C:\b\git.exe)"}, R"(C:\b\git.exe)"},
      // The current folder comes first and is refused, even with a git on
      // PATH; so is a relative entry's hit.
      {R"(C:\a)", "", {R"(.\git.exe)", R"(C:\a\git.exe)"}, "<relative>"},
      {R"(C:\a)", ".exe", {R"(.\git.bat)", R"(C:\a\git.exe)"}, R"(C:\a\git.exe)"},
      {R"(bin;C:\a)", "", {R"(bin\git.exe)", R"(C:\a\git.exe)"}, "<relative>"},
      {R"(\bin;C:\a)", "", {R"(\bin\git.exe)"}, "<relative>"},
      {R"(D:bin;C:\a)", "", {R"(D:bin\git.exe)"}, "<relative>"},
      {R"(bin;C:\a)", "", {R"(C:\a\git.exe)"}, R"(C:\a\git.exe)"},
      {"", "", {R"(C:\git.exe)"}, "<not found>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("PATH=" + c.path_list + " PATHEXT=" + c.path_ext);
    auto found = FindInWindowsPath(c.path_list, c.path_ext, "git", true, R"(C:\work)",
                                   [&](const std::string& path) {
                                     return c.files.count(path) != 0;
                                   });
    EXPECT_EQ(Describe(found), c.want);
  }
}

TEST(FindInWindowsPathTest, TakesAGitInTheCurrentFolderOnlyThroughAnAbsoluteEntry) {
  struct Case {
    bool search_current_folder;
    std::string current_folder;
    std::string path_list;
    std::set<std::string> files;
    std::string want;
  };
  const Case cases[] = {
      // NoDefaultCurrentDirectoryInExePath set: the current folder is not
      // looked in, and PATH's git is taken; a relative entry's is still
      // refused.
      {false, R"(C:\work)", R"(C:\a)", {R"(.\git.exe)", R"(C:\a\git.exe)"}, R"(C:\a\git.exe)"},
      {false, R"(C:\work)", R"(C:\a)", {R"(.\git.exe)"}, "<not found>"},
      {false, R"(C:\work)", R"(.;C:\a)", {R"(.\git.exe)", R"(C:\a\git.exe)"}, "<relative>"},
      {true, R"(C:\work)", R"(C:\a)", {R"(.\git.exe)"}, "<relative>"},
      // The current folder is an entry of PATH, however spelled: its git is
      // found through PATH.
      {true, R"(C:\Git\cmd)", R"(C:\a;C:\Git\cmd)", {R"(.\git.exe)", R"(C:\Git\cmd\git.exe)"},
       R"(C:\Git\cmd\git.exe)"},
      {true, R"(C:\Git\cmd)", R"(c:/git//CMD/)", {R"(.\git.exe)", R"(c:/git//CMD/git.exe)"},
       R"(c:/git//CMD/git.exe)"},
      {true, R"(C:\Git\cmd)", R"("C:\Git\cmd\\")", {R"(.\git.exe)", R"(C:\Git\cmd\\git.exe)"},
       R"(C:\Git\cmd\\git.exe)"},
      {true, R"(C:\)", R"(C:\)", {R"(.\git.exe)", R"(C:\git.exe)"}, R"(C:\git.exe)"},
      {true, R"(\\server\tools)", R"(//server/tools/)",
       {R"(.\git.exe)", R"(//server/tools/git.exe)"}, R"(//server/tools/git.exe)"},
      // Windows would run the current folder's git, not this one.
      {true, R"(C:\Git\cmd)", R"(C:\a;C:\Git\cmd)",
       {R"(.\git.exe)", R"(C:\a\git.exe)", R"(C:\Git\cmd\git.exe)"}, "<relative>"},
      {true, R"(C:\Git\cmd)", R"(C:\Git\cmd2)", {R"(.\git.exe)", R"(C:\Git\cmd2\git.exe)"},
       "<relative>"},
      {true, R"(C:\Git\cmd)", R"(C:\Git)", {R"(.\git.exe)", R"(C:\Git\git.exe)"}, "<relative>"},
      {true, R"(\\server\tools)", R"(\\server\tools2)",
       {R"(.\git.exe)", R"(\\server\tools2\git.exe)"}, "<relative>"},
      // Relative entries that name the current folder stay refused, and so
      // does a folder whose name differs in the case of other letters than
      // ASCII's.
      {true, R"(C:\Git\cmd)", R"(.;C:\Git\cmd)", {R"(.\git.exe)", R"(C:\Git\cmd\git.exe)"},
       "<relative>"},
      {true, R"(C:\Git\cmd)", R"(C:cmd;C:\Git\cmd)",
       {R"(.\git.exe)", R"(C:cmd\git.exe)", R"(C:\Git\cmd\git.exe)"}, "<relative>"},
      {true, R"(C:\Ä)", R"(C:\ä)", {R"(.\git.exe)", R"(C:\ä\git.exe)"}, "<relative>"},
      // Not found in the current folder: nothing changes.
      {true, R"(C:\Git\cmd)", R"(C:\a)", {R"(C:\a\git.exe)"}, R"(C:\a\git.exe)"},
      {true, "", R"(C:\a)", {R"(.\git.exe)", R"(C:\a\git.exe)"}, "<relative>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("current folder " + c.current_folder +
                 (c.search_current_folder ? " (searched)" : " (not searched)") +
                 " PATH=" + c.path_list);
    auto found = FindInWindowsPath(c.path_list, "", "git", c.search_current_folder,
                                   c.current_folder, [&](const std::string& path) {
                                     return c.files.count(path) != 0;
                                   });
    EXPECT_EQ(Describe(found), c.want);
  }
}

TEST(FindInWindowsPathTest, TriesTheCurrentFolderThenEachEntryWithEachExtension) {
  std::vector<std::string> tried;
  auto found = FindInWindowsPath(R"(C:\a;;b\)", "", "git", true, R"(C:\work)",
                                 [&](const std::string& path) {
                                   tried.push_back(path);
                                   return false;
                                 });
  EXPECT_EQ(Describe(found), "<not found>");
  EXPECT_EQ(tried, (std::vector<std::string>{
                       R"(.\git.com)", R"(.\git.exe)", R"(.\git.bat)", R"(.\git.cmd)",
                       R"(C:\a\git.com)", R"(C:\a\git.exe)", R"(C:\a\git.bat)",
                       R"(C:\a\git.cmd)", R"(b\git.com)", R"(b\git.exe)",
                       R"(b\git.bat)", R"(b\git.cmd)"}));
}

TEST(FindInWindowsPathTest, TriesEachExtensionOfPathExtInLowerCaseAndNoOtherFolder) {
  std::vector<std::string> tried;
  auto found = FindInWindowsPath(R"(C:\a)", R"(.EXE;;".BAT";Cmd;.Tool;)", "git", false,
                                 R"(C:\a)", [&](const std::string& path) {
                                   tried.push_back(path);
                                   return false;
                                 });
  EXPECT_EQ(Describe(found), "<not found>");
  EXPECT_EQ(tried, (std::vector<std::string>{R"(C:\a\git.exe)", R"(C:\a\git.cmd)",
                                             R"(C:\a\git.tool)"}));
}

}  // namespace
}  // namespace gitmsg
