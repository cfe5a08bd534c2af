#include "hook_repo.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gitmsg::e2e {

HookRepo::HookRepo(const std::string& hook) : bin_(repo_.home() + "/bin") {
  mkdir(bin_.c_str(), 0755);
  EXPECT_EQ(symlink(GitMsgBinary().c_str(), (bin_ + "/git-msg").c_str()), 0);
  WriteFile(repo_.path() + "/.git/hooks/prepare-commit-msg", hook, 0755);
  WriteFile(repo_.home() + "/copy", "#!/bin/sh\ncp \"$1\" \"$HOME/edited\"\n", 0755);
  // Copies before appending, so Edited() shows the file as git handed it over, without the added
  // line.
  WriteFile(repo_.home() + "/add",
            "#!/bin/sh\ncp \"$1\" \"$HOME/edited\"\necho 'typed in the editor' >>\"$1\"\n", 0755);
  repo_.Stage("a.txt", "a\n");
}

Environment HookRepo::Env(const std::string& editor) const {
  Environment env = repo_.Env();
  // bin_ comes first so that a bare `git-msg` in the hook finds the symlink made above, ahead of
  // an installed one.
  SetEnv(env, "PATH", bin_ + ":" + std::string(getenv("PATH") != nullptr ? getenv("PATH") : ""));
  SetEnv(env, "GIT_EDITOR", repo_.home() + "/" + editor);
  return env;
}

std::string HookRepo::Edited() const { return ReadFile(repo_.home() + "/edited"); }

std::string HookRepo::EditMsg() const { return ReadFile(repo_.path() + "/.git/COMMIT_EDITMSG"); }

std::vector<std::string> HookRepo::Leftovers() const {
  std::vector<std::string> found = repo_.LeftoverMessageFiles();
  DIR* dir = opendir((repo_.path() + "/.git").c_str());
  if (dir == nullptr) return found;
  while (dirent* entry = readdir(dir)) {
    if (std::string(entry->d_name).starts_with("git_commit_")) found.emplace_back(entry->d_name);
  }
  closedir(dir);
  return found;
}

// Takes at most six answers, in question order. A failed wait returns from this function only; the
// caller runs on.
void Answer(PtySession& session, const std::vector<std::string>& answers) {
  const char* questions[] = {kTypeQuestion, kScopeQuestion,          kSubjectQuestion,
                             kBodyQuestion, kBreakingChangeQuestion, kClosesQuestion};
  for (size_t i = 0; i < answers.size(); ++i) {
    ASSERT_TRUE(session.WaitFor(questions[i]))
        << "never asked: " << questions[i] << "\nthe terminal so far:\n"
        << session.output();
    session.Write(answers[i]);
  }
}

int Count(const std::string& text, std::string needle) {
  if (needle.ends_with(' ')) needle.pop_back();
  int count = 0;
  // Matches don't overlap: "aa" in "aaa" counts once. An empty needle would never advance.
  for (size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

}  // namespace gitmsg::e2e
