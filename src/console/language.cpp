/*
 * Looks up texts by using the identifier as the index, so both tables must keep the order of
 * TextId; the language is Polish until ChooseLanguage has run.
 */
#include "console/language.h"

#include "console/formatting.h"

namespace semator {

LanguageState languageState;

void ChooseLanguage() { languageState.language = FindSwitch("/EN"_cp) != 0 ? Language::English : Language::Polish; }

const TextTable& TextsIn(Language language) { return language == Language::English ? kEnglishTexts : kPolishTexts; }

TextView GameText(TextId id) { return TextsIn(languageState.language)[static_cast<std::size_t>(id)].text; }

}  // namespace semator
