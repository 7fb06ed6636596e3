/*
 * Finds Polish left on a screen by two signs: Polish letters, and words taken from the Polish text
 * table. Both are looked for after the listed names have been blanked out, since those may stand
 * in either language. Words are compared exactly, capitals included, as code page 852 text with
 * one byte to a letter.
 */
#include "support/language_words.h"

#include <algorithm>
#include <string_view>

#include "base/text.h"
#include "console/language.h"

namespace semator::testing {

namespace {

// The names of places and of the publisher, as they stand in the texts and the timetable; a
// longer form before the shorter one it begins with.
// clang-format off
constexpr TextView kNames[] = {
    "Nowy Łupków"_cp, "Łupków"_cp, "Zagórza"_cp, "Zagórz"_cp, "Komańczę"_cp, "Komańczy"_cp, "Komańcza"_cp,
    "Szczawnem"_cp, "Szczawne"_cp, "Duszatyniu"_cp, "Duszatyn"_cp, "Cisna"_cp, "Sanok"_cp, "Ustrzyki"_cp,
    "Dln"_cp, "Medilaborce"_cp, "Przemyśl"_cp, "Drzewiku"_cp, "Drzewik"_cp, "Wektorium"_cp, "Semator"_cp,
};
// clang-format on

bool IsPolishLetter(Byte c) {
    static const std::string letters = ("ĄąĆćĘęŁłŃńÓóŚśŹźŻż"_cp).Bytes();
    return letters.find(static_cast<char>(c)) != std::string::npos;
}

bool IsLetter(Byte c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsPolishLetter(c); }

std::string WithoutNames(std::string text) {
    // The names are taken in table order: with Zagórz before Zagórza, the longer form would leave
    // a lone "a" behind as a word. Spaces of equal length keep the words around a name apart.
    for (TextView name : kNames) {
        const std::string n = name.Bytes();
        for (std::size_t at = text.find(n); at != std::string::npos; at = text.find(n, at)) {
            text.replace(at, n.size(), std::string(n.size(), ' '));
        }
    }
    return text;
}

}  // namespace

std::vector<std::string> WordsOf(const std::string& cp852) {
    std::vector<std::string> words;
    std::string word;
    // The added space closes a word that runs to the end of the text.
    for (char ch : cp852 + " ") {
        if (IsLetter(static_cast<Byte>(ch))) {
            word += ch;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

std::set<std::string> PolishOnlyWords() {
    // Codes, keys and switches in capitals, and the few words both languages write alike.
    static const std::set<std::string> kCommon = {"Enter", "Esc",     "Backspace", "Ctrl",   "standard",
                                                  "yn",    "semator", "wektorium", "example"};
    std::set<std::string> polish;
    for (const TextEntry& entry : kPolishTexts) {
        for (const std::string& w : WordsOf(WithoutNames(entry.text.Bytes()))) {
            // Tests for a to z, so a word with none of these counts as capitals: ZR is left out,
            // czeka is kept.
            const bool capitals = std::none_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
            if (!capitals && kCommon.count(w) == 0) polish.insert(w);
        }
    }
    return polish;
}

std::string PolishLettersOutsideNames(const std::string& cp852) {
    std::string found;
    for (char ch : WithoutNames(cp852)) {
        if (IsPolishLetter(static_cast<Byte>(ch))) found += ch;
    }
    return found;
}

std::string PolishOnScreen(const ScriptedHost& host) {
    static const std::set<std::string> polishOnly = PolishOnlyWords();
    for (int row = 1; row <= 25; ++row) {
        const std::string text = host.Row(row);
        // Letters are looked for before words in each row, so a row that has both is reported
        // whole, without naming a word.
        const std::string letters = PolishLettersOutsideNames(text);
        if (!letters.empty()) return "row " + std::to_string(row) + ": " + text;
        for (const std::string& word : WordsOf(WithoutNames(text))) {
            if (polishOnly.count(word) != 0) return "row " + std::to_string(row) + ": " + word + " in " + text;
        }
    }
    return "";
}

}  // namespace semator::testing
