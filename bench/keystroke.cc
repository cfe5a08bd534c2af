// The CPU time of one key inside a long answer: the edit, the layout and
// the bytes of the redraw, everything the line editor does for a key but
// the write. Prints microseconds and instructions-worth of work per key for
// bench/run.sh.
//
// Usage: keystroke [CHARACTERS] [KEYS]

#include <time.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "terminal/layout.h"
#include "terminal/line_model.h"
#include "terminal/screen.h"

namespace {

constexpr std::string_view kPrompt = "对本次提交进行完整描述(选填): ";

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

int Argument(int argc, char** argv, int index, int fallback) {
  if (index >= argc) return fallback;
  std::string_view text(argv[index]);
  int value = fallback;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  int characters = Argument(argc, argv, 1, 2000);
  int keys = Argument(argc, argv, 2, 4000);
  // Chinese, ASCII, a combining accent and an emoji with its selector.
  const std::string_view pieces[] = {"核", "a", "e\xCC\x81", "b", "\xE2\x9D\xA4\xEF\xB8\x8F", " "};
  gitmsg::LineModel model;
  for (int i = 0; i < characters; ++i) model.Insert(pieces[static_cast<size_t>(i) % 6]);
  for (int i = 0; i < characters / 2; ++i) model.MoveLeft();

  gitmsg::Screen screen;
  size_t bytes = 0;
  double start = CpuSeconds();
  for (int i = 0; i < keys; ++i) {
    if (i % 2 == 0) {
      model.Insert("x");
    } else {
      model.DeleteBefore();
    }
    gitmsg::Layout layout = gitmsg::LayOut(kPrompt, model.text(), {model.cursor()}, 80);
    bytes += screen.Draw(layout, layout.positions.front(), 50).size();
  }
  double seconds = CpuSeconds() - start;
  std::printf("%d characters, %d keys: %.1f us of CPU per key, %zu bytes drawn per key\n",
              characters, keys, seconds * 1e6 / keys, bytes / static_cast<size_t>(keys));
  return 0;
}
