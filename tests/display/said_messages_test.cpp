// What was said, kept: the page of /COACH's M holds the announcements and refusals the game
// showed, in order and with their game times, in both languages; the oldest go after 20.
#include "display/said_messages.h"

#include <string>
#include <vector>

#include "console/formatting.h"
#include "console/language.h"
#include "console/video.h"
#include "support/fixture.h"
#include "support/play.h"

namespace semator::testing {
namespace {

class SaidMessagesPage : public Fresh {};

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string GameTimeOf(Tick t) { return (TwoDigits(ClockHours(t)) + ":"_cp + TwoDigits(ClockMinutes(t))).Bytes(); }

TEST_F(SaidMessagesPage, KeepsTheLastTwentyOldestFirstWithoutTheirBlanks) {
    for (int n = 1; n <= 23; ++n) {
        game.clock = static_cast<Tick>(700 + n);
        NoteSaid(TextView::Of("  message " + std::to_string(n) + "   "));
    }
    ASSERT_EQ(SaidCount(), kSaidKept);
    for (std::size_t n = 1; n <= kSaidKept; ++n) {
        EXPECT_EQ(Said(n).text.Bytes(), "message " + std::to_string(n + 3));
        EXPECT_EQ(Said(n).clock, 700 + n + 3);
    }
    ShowSaidMessages();
    EXPECT_EQ(ShownText(host, 1, 3, 20), " 05:52 message 4    ");
    EXPECT_EQ(ShownText(host, 1, 22, 20), " 06:01 message 23   ");
}

TEST_F(SaidMessagesPage, SaysWhenNothingHasBeenSaid) {
    ShowSaidMessages();
    EXPECT_EQ(Trimmed(ShownText(host, 1, 3, 80)), GameText(TextId::SaidNothing).Bytes());
}

// A message as the game shows it, read off the screen while it stands there: a refusal on the
// bottom row, an announcement on row 14 from column 20, each in its own attribute.
struct Shown {
    Tick clock;
    std::string text;
};

std::string CellsInAttribute(const ScriptedHost& host, int column, int row, std::uint8_t attribute) {
    std::string text;
    for (int c = column; c <= 80 && host.AttrAt(c, row) == attribute; ++c)
        text += static_cast<char>(host.CharAt(c, row));
    return Trimmed(text);
}

TEST_F(SaidMessagesPage, HoldsWhatWasShownInOrderInBothLanguages) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Polish");
        ScriptedHost host;
        host.arguments = {"/COACH"};
        if (english) host.arguments.push_back("/EN");
        ResetEverything(host);
        // A code refused for its direction, a code that is none, then the trains left to wait.
        host.Type(" P3ZR\r XYZ\r");
        std::vector<Shown> shown;
        std::string refusalShown, announcementShown;
        host.whenTimePasses = [&](ScriptedHost& h) {
            const std::string refusal = h.AttrAt(2, 25) == 0x4E ? CellsInAttribute(h, 1, 25, 0x4E) : "";
            if (!refusal.empty() && refusal != refusalShown) shown.push_back({game.clock, refusal});
            refusalShown = refusal;
            std::string announcement;
            for (std::uint8_t attribute : {0x0A, 0x0C}) {
                if (console.screenCopy && h.AttrAt(20, 14) == attribute)
                    announcement = CellsInAttribute(h, 20, 14, attribute);
            }
            if (!announcement.empty() && announcement != announcementShown) shown.push_back({game.clock, announcement});
            announcementShown = announcement;
        };
        bool asked = false;
        std::vector<std::string> page;
        host.whenIdle = [&](ScriptedHost& h) {
            if (!asked && game.clock >= 760) {
                h.Type("M");
                asked = true;
            } else if (asked && page.empty() &&
                       h.Row(1).find(GameText(TextId::SaidHeading).Bytes()) != std::string::npos) {
                for (int row = 3; row <= 22; ++row) page.push_back(Trimmed(h.Row(row)));
                throw StopGame{};
            }
        };
        Play();
        ResetEverything(this->host);
        ASSERT_FALSE(page.empty());
        ASSERT_GE(shown.size(), 4u) << "two refusals and some announcements";
        ASSERT_LE(shown.size(), kSaidKept);
        for (std::size_t n = 0; n < page.size(); ++n) {
            if (n >= shown.size()) {
                EXPECT_EQ(page[n], "") << n;
                continue;
            }
            EXPECT_EQ(page[n], GameTimeOf(shown[n].clock) + " " + shown[n].text) << n;
        }
    }
}

}  // namespace
}  // namespace semator::testing
