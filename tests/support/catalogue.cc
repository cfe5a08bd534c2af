/*
 * Walks kCommitTypes in order and numbers each entry by its index plus one, so the first entry
 * reads [1].
 */
#include "support/catalogue.h"

#include "questionnaire/questionnaire.h"

namespace gitmsg::test_support {

std::string Catalogue() {
  std::string list;
  for (size_t i = 0; i < kCommitTypes.size(); ++i) {
    list += '[';
    list += std::to_string(i + 1);
    list += "] ";
    list += kCommitTypes[i].name;
    list += ":\t";
    list += kCommitTypes[i].description;
    list += "\n";
  }
  return list;
}

}  // namespace gitmsg::test_support
