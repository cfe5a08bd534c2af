#include "commit/hook_template.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace gitmsg {
namespace {

constexpr std::string_view kCutLine = " ------------------------ >8 ------------------------";
// What the first line of each file in -v's diff begins with.
constexpr std::string_view kDiffStart = "diff --git ";

struct Line {
  std::string_view text;  // without its "\n"
  bool ended;             // a "\n" followed it
};

std::vector<Line> SplitLines(std::string_view content) {
  std::vector<Line> lines;
  while (!content.empty()) {
    size_t end = content.find('\n');
    if (end == std::string_view::npos) {
      lines.push_back({content, false});
      break;
    }
    lines.push_back({content.substr(0, end), true});
    content.remove_prefix(end + 1);
  }
  return lines;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (Lower(text[i]) != lower[i]) return false;
  }
  return true;
}

// A boolean as git reads one: a name alone is true, an empty value false,
// a word in any case, or an integer that is true unless 0. Nothing where
// git would refuse the value (and so never run the hook).
std::optional<bool> GitBool(std::optional<std::string_view> value) {
  if (!value) return true;
  if (value->empty()) return false;
  for (std::string_view word : {"true", "yes", "on"}) {
    if (EqualsIgnoringCase(*value, word)) return true;
  }
  for (std::string_view word : {"false", "no", "off"}) {
    if (EqualsIgnoringCase(*value, word)) return false;
  }
  int64_t number = 0;
  const char* end = value->data() + value->size();
  auto [stop, error] = std::from_chars(value->data(), end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number != 0;
}

CleanUpMode ModeNamed(std::optional<std::string_view> value) {
  if (!value) return CleanUpMode::kUnknown;
  if (*value == "default") return CleanUpMode::kDefault;
  if (*value == "strip") return CleanUpMode::kStrip;
  if (*value == "whitespace") return CleanUpMode::kWhitespace;
  if (*value == "verbatim") return CleanUpMode::kVerbatim;
  if (*value == "scissors") return CleanUpMode::kScissors;
  return CleanUpMode::kUnknown;
}

// Blank as git's clean-up sees it: nothing but spaces, tabs and carriage
// returns.
bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// git finds a cut line only with its line end.
bool IsCutLine(const Line& line, std::string_view comment) {
  return line.ended && line.text.size() == comment.size() + kCutLine.size() &&
         line.text.starts_with(comment) && line.text.substr(comment.size()) == kCutLine;
}

// -v's diff: a cut line, git's comment lines under it, then the diff.
bool ShowsVerboseDiff(const std::vector<Line>& lines, std::string_view comment) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsCutLine(lines[i], comment)) continue;
    size_t next = i + 1;
    while (next < lines.size() && lines[next].text.starts_with(comment)) ++next;
    if (next < lines.size() && lines[next].text.starts_with(kDiffStart)) return true;
  }
  return false;
}

}  // namespace

CleanUp ParseCleanUp(std::string_view config, bool editor) {
  CleanUp clean_up;
  clean_up.editor = editor;
  while (!config.empty()) {
    size_t end = config.find('\0');
    std::string_view entry = config.substr(0, end);
    config.remove_prefix(end == std::string_view::npos ? config.size() : end + 1);
    size_t split = entry.find('\n');
    std::string_view name = entry.substr(0, split);
    std::optional<std::string_view> value;
    if (split != std::string_view::npos) value = entry.substr(split + 1);
    if (name == "core.commentchar") {
      clean_up.comment_setting = std::string(value.value_or(""));
    } else if (name == "commit.cleanup") {
      clean_up.mode = ModeNamed(value);
    } else if (name == "commit.verbose") {
      // A value git would refuse cuts nothing.
      clean_up.verbose = GitBool(value).value_or(false);
    } else if (name == "commit.status") {
      clean_up.status = GitBool(value).value_or(true);
    }
  }
  return clean_up;
}

bool HoldsNoText(std::string_view content, const CleanUp& clean_up) {
  std::vector<Line> lines = SplitLines(content);
  std::string_view comment = clean_up.comment_setting;
  if (comment.empty()) comment = "#";
  bool comments_are_text =
      clean_up.mode != CleanUpMode::kDefault && clean_up.mode != CleanUpMode::kStrip;
  if (EqualsIgnoringCase(clean_up.comment_setting, "auto")) {
    // Without git's own lines the file is the template alone, none of whose
    // lines is a comment. With them, a template of blank lines has made git
    // pick "#", and a template line that begins with "#" has made it pick
    // another character, whose help lines then count as text here.
    bool git_wrote = clean_up.editor && clean_up.status;
    comment = git_wrote ? "#" : "";
    comments_are_text = !git_wrote;
  }
  size_t end = lines.size();
  bool cut = clean_up.verbose || (clean_up.mode == CleanUpMode::kScissors && clean_up.editor) ||
             (!comment.empty() && ShowsVerboseDiff(lines, comment));
  if (cut && !comment.empty()) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (IsCutLine(lines[i], comment)) {
        end = i;
        break;
      }
    }
  }
  for (size_t i = 0; i < end; ++i) {
    const Line& line = lines[i];
    if (IsBlank(line.text)) continue;
    if (!comments_are_text && line.text.starts_with(comment)) continue;
    return false;
  }
  return true;
}

}  // namespace gitmsg
