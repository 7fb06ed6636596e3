#pragma once
// Telling Polish from English on the screen: the words only the Polish texts have, and the
// Polish letters outside the place names, which stay as they are in both languages.

#include <set>
#include <string>
#include <vector>

#include "host/scripted_host.h"

namespace semator::testing {

// The words of a code page 852 text: runs of letters, Polish letters included.
std::vector<std::string> WordsOf(const std::string& cp852);
// The words of the Polish texts, less the codes, the keys and the place names.
std::set<std::string> PolishOnlyWords();
// The Polish letters of the text that are not part of a place name; empty when there are none.
std::string PolishLettersOutsideNames(const std::string& cp852);
// The first Polish word or letter outside the names on the shown screen, with its row; empty when
// the screen has none.
std::string PolishOnScreen(const ScriptedHost& host);

}  // namespace semator::testing
