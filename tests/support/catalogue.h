#pragma once
// The list of commit types that git-msg prints before the type question,
// from the product's own catalogue (questionnaire/questionnaire.h), so that
// the tests hold no copy of its names and descriptions.

#include <string>

namespace gitmsg::test_support {

// One "[number] name:\tdescription\n" line for each entry of the catalogue.
std::string Catalogue();

}  // namespace gitmsg::test_support
