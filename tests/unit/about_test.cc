#include "cli/about.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/about_settings.h"
#include "test_support.h"

namespace gitmsg {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Each pass takes the text up to the next line break: "a\nb\n" gives "a", "b" and a final "".
  for (size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));  // after the last "\n"
  return lines;
}

TEST(AboutTextTest, HasSixLinesBetweenRules) {
  // The values are build settings; the layout around them is fixed.
  const std::string rule(40, '-');
  std::vector<std::string> lines = SplitLines(AboutText());
  // Six lines and the empty piece after the last line break; stopping here keeps the indexing
  // below in range.
  ASSERT_EQ(lines.size(), 7u) << AboutText();
  EXPECT_EQ(lines[0], "welcome to our website " + std::string(kAboutWebsite));
  EXPECT_EQ(lines[1], rule);
  EXPECT_EQ(lines[2], "腾讯扣扣：" + std::string(kAboutQq));
  EXPECT_EQ(lines[3], "电子邮箱：" + std::string(kAboutEmail));
  EXPECT_EQ(lines[4], rule);
  // The notice line names the year and the address.
  EXPECT_NE(lines[5].find(kAboutYear), std::string::npos) << lines[5];
  EXPECT_NE(lines[5].find(kAboutEmail), std::string::npos) << lines[5];
  EXPECT_EQ(lines[6], "");  // the text ends with "\n"
}

TEST(AuthorTest, PrintsTheAboutTextOnStandardOutput) {
  EXPECT_EQ(test_support::CaptureStdout([] { Author(); }), AboutText());
}

}  // namespace
}  // namespace gitmsg
