#include "app/usage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace semator::testing {
namespace {

// What AnswerUnixOption writes for the arguments, and its exit code (none: not answered).
struct Answer {
    std::optional<int> code;
    std::string written;
};

Answer AnswerFor(const std::vector<std::string>& arguments) {
    std::FILE* out = std::tmpfile();
    Answer answer{AnswerUnixOption(arguments, out), ""};
    std::rewind(out);
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) answer.written.append(buffer, n);
    std::fclose(out);
    return answer;
}

TEST(Usage, TheVersionIsThreeNumbers) {
    EXPECT_TRUE(std::regex_match(std::string(Version()), std::regex(R"(\d+\.\d+\.\d+)")));
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "  NAME   MEANING": the name indented by two, then at least two spaces, then the meaning.
bool IsEntryLine(const std::string& line, const UsageEntry& entry) {
    const std::string name = "  " + std::string(entry.name);
    if (line.rfind(name, 0) != 0 || line.size() < name.size() + 2 + entry.meaning.size()) return false;
    const std::size_t meaningAt = line.size() - entry.meaning.size();
    return line.substr(meaningAt) == entry.meaning && line.find_first_not_of(' ', name.size()) == meaningAt &&
           meaningAt >= name.size() + 2;
}

TEST(Usage, EveryEntryIsOneLineOfAtMost79Columns) {
    const std::vector<std::string> lines = LinesOf(UsageText());
    for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
    for (const UsageSection& section : UsageSections()) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), section.heading), lines.end()) << section.heading;
        for (const UsageEntry& entry : section.entries) {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
                return IsEntryLine(l, entry);
            })) << entry.name;
        }
    }
}

struct OptionCase {
    const char* what;
    std::vector<std::string> arguments;
    std::optional<int> code;
    std::string written;
};

TEST(Usage, HelpAndVersionAreAnsweredAndEverythingElseIsLeftToTheGame) {
    const std::string version = "semator " + std::string(Version()) + "\n";
    const std::vector<OptionCase> cases = {
        {"--help", {"--help"}, 0, UsageText()},
        {"-h", {"-h"}, 0, UsageText()},
        {"--version", {"--version"}, 0, version},
        {"among the game's switches", {"/MONO", "--version"}, 0, version},
        {"the first of two wins", {"--version", "--help"}, 0, version},
        {"long options are exact", {"--HELP", "-H", "--vers", "-help"}, std::nullopt, ""},
        {"the game's own help is the game's", {"/?"}, std::nullopt, ""},
        {"no arguments", {}, std::nullopt, ""},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = AnswerFor(c.arguments);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.written, c.written);
    }
}

std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The switches of --help one by one ("-h, --help" is two), each up to its "=" if it takes a value.
std::vector<std::string> SwitchesOfTheHelp() {
    std::vector<std::string> switches;
    const UsageSection& section = UsageSections().front();
    for (const UsageEntry& entry : section.entries) {
        std::string names(entry.name);
        for (std::size_t at = 0; at <= names.size();) {
            const std::size_t end = std::min(names.find(", ", at), names.size());
            std::string name = names.substr(at, end - at);
            if (const std::size_t equals = name.find('='); equals != std::string::npos) name.resize(equals + 1);
            switches.push_back(name);
            at = end + 2;
        }
    }
    return switches;
}

TEST(Usage, TheManualPageAndTheCompletionKnowEverySwitch) {
    const std::string page = FileText(SEMATOR_SOURCE_DIR "/dist/semator.6.in");
    const std::string completion = FileText(SEMATOR_SOURCE_DIR "/dist/semator.bash-completion");
    ASSERT_FALSE(page.empty());
    ASSERT_FALSE(completion.empty());
    EXPECT_GE(SwitchesOfTheHelp().size(), 6u);
    for (const std::string& name : SwitchesOfTheHelp()) {
        // roff writes a minus sign as \-; the page names the switch in bold.
        std::string roff;
        for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_TRUE(page.find(".B " + roff) != std::string::npos || page.find(".BI " + roff) != std::string::npos ||
                    page.find(".BR " + roff) != std::string::npos || page.find(" " + roff + " ") != std::string::npos)
            << name << " is not in the manual page";
        const std::string quoted = name == "/?" ? "'/?'" : name;
        EXPECT_NE(completion.find(" " + quoted), std::string::npos) << name << " is not in the completion";
    }
}

// The other way round: a switch the completion offers is one the usage explains.
TEST(Usage, EverySwitchOfTheCompletionIsInTheHelp) {
    const std::string completion = FileText(SEMATOR_SOURCE_DIR "/dist/semator.bash-completion");
    const std::size_t begin = completion.find("local switches=(");
    ASSERT_NE(begin, std::string::npos);
    std::istringstream words(completion.substr(begin + 16, completion.find(')', begin) - begin - 16));
    const std::vector<std::string> help = SwitchesOfTheHelp();
    int offered = 0;
    for (std::string word; words >> word; ++offered) {
        if (word == "'/?'") word = "/?";
        // The encodings are one entry of the usage, PL=NAME.
        if (word.rfind("PL=", 0) == 0) word = "PL=";
        EXPECT_NE(std::find(help.begin(), help.end(), word), help.end()) << word << " is not in --help";
    }
    EXPECT_GE(offered, 20);
}

// The part of the text from the line that starts with `from` to the next that starts with `to`.
std::string Section(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t begin = text.find("\n" + from);
    if (begin == std::string::npos) return "";
    return text.substr(begin, text.find("\n" + to, begin + 1) - begin);
}

// The keys without a character that act (as the letter of their scan code) are listed beside the
// letters in the README's key table, on the manual page and in the usage.
TEST(Usage, TheKeysWithoutACharacterThatActAreListedWithTheKeys) {
    const std::string readme = Section(FileText(SEMATOR_SOURCE_DIR "/README.md"), "### The keys", "###");
    const std::string page = Section(FileText(SEMATOR_SOURCE_DIR "/dist/semator.6.in"), ".SH KEYS", ".SH");
    const std::string usage = Section(UsageText(), "Keys:", "The manual page");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(page.empty());
    for (const char* key : {"F3", "F5", "F7", "F10", "Down", "PgDn"}) {
        EXPECT_NE(readme.find(key), std::string::npos) << key << " is not in the README's key table";
        EXPECT_NE(page.find(key), std::string::npos) << key << " is not on the manual page";
        EXPECT_NE(usage.find(key), std::string::npos) << key << " is not in the usage";
    }
}

TEST(Usage, AnOutputThatCannotBeWrittenIsAFailure) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(AnswerUnixOption({"--help"}, full), 1);
    std::fclose(full);
}

}  // namespace
}  // namespace semator::testing
