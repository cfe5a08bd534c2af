/*
 * Builds a short contact block by appending the configured values to fixed labels, with two rules
 * of forty dashes between the sections, then writes the finished string out in one call.
 */
#include "cli/about.h"

#include <string_view>

#include "cli/about_settings.h"
#include "platform/output.h"

namespace gitmsg {

std::string AboutText() {
  const std::string rule(40, '-');
  std::string text;
  text += "welcome to our website ";
  text += kAboutWebsite;
  text += "\n" + rule + "\n";
  text += "腾讯扣扣：";
  text += kAboutQq;
  text += "\n电子邮箱：";
  text += kAboutEmail;
  text += "\n" + rule + "\n";
  text += "Copyright © ";
  text += kAboutYear;
  text += " ";
  text += kAboutEmail;
  text += " ";
  text += kAboutNotice;
  text += "\n";
  return text;
}

void Author() { Out(AboutText()); }

}  // namespace gitmsg
