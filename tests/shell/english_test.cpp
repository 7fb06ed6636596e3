// The game with "/EN": every screen it shows, all the way to the summary, without a Polish word.
#include <functional>
#include <string>

#include "console/language.h"
#include "state/game_state.h"
#include "support/fixture.h"
#include "support/language_words.h"
#include "support/play.h"
#include "support/screen_dump.h"
#include "support/signalman.h"

namespace semator::testing {
namespace {

class InEnglish : public Fresh {
protected:
    void SetUp() override {
        host.arguments = {"/EN"};
        Fresh::SetUp();
        // Every screen the game shows is read once: whenever time has passed, and whenever the game
        // looks for a key.
        host.whenTimePasses = [this](ScriptedHost& h) { Read(h); };
    }

    // Wraps what the test does when the game looks for a key.
    void WhenIdle(const std::function<void(ScriptedHost&)>& act) {
        host.whenIdle = [this, act](ScriptedHost& h) {
            Read(h);
            act(h);
        };
    }

    void Read(ScriptedHost& h) {
        {
            std::string screen;
            for (int row = 1; row <= 25; ++row) screen += h.Row(row);
            if (screen == lastScreen_) return;
            lastScreen_ = screen;
            ++screensRead_;
            messagesSeen_ += h.Row(14) + "\n" + h.Row(25) + "\n";
            const std::string polish = PolishOnScreen(h);
            if (!polish.empty() && failures_++ < 3) ADD_FAILURE() << Utf8Of(polish) << "\n" << ScreenDump(h);
        }
    }

    bool Seen(TextId id) const {
        std::string text = GameText(id).Bytes();
        text.erase(text.find_last_not_of(' ') + 1);
        return messagesSeen_.find(text) != std::string::npos;
    }

    std::string lastScreen_;
    std::string messagesSeen_;
    int screensRead_ = 0;
    int failures_ = 0;
};

TEST_F(InEnglish, AWholeShiftWithTheSignalmanToTheSummary) {
    Signalman signalman;
    signalman.WorkOn(host);
    WhenIdle(host.whenIdle);
    host.Type("++++");
    signalman.atShiftEnd = "Qx";
    const PlayOutcome outcome = Play();
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(game.clock, kShiftEnd + 1);
    EXPECT_GT(screensRead_, 411);  // a game minute at least
}

TEST_F(InEnglish, EveryPageQuestionAndMessage) {
    // Late running, both waiting announcements, every kind of refusal a code can get, the
    // unknown code, the pause, both pages, a declined quit, and the end of the shift.
    const std::string keys[] = {
        " XX\r", " P3ZR\r", " ZRP1\r", " L2L3\r", " L3L4\r", " CCP2\r", "p", "x", "a", "x", "?", "x", "qn",
    };
    std::size_t next = 0;
    std::string summary;
    WhenIdle([&](ScriptedHost& h) {
        if (h.KeysLeft() > 0) return;
        if (next < std::size(keys)) {
            h.TypeAfter(100, keys[next++]);
        } else if (h.Row(25).rfind(GameText(TextId::ShiftOver).Bytes(), 0) == 0) {
            h.Type("q");
        } else if (h.Row(24).rfind(GameText(TextId::TotalDelay).Bytes(), 0) == 0) {
            summary = h.Row(24);
            h.Type("x");
        } else if (game.clock < game.shiftEnd && game.speedLevel > kFastestSpeed) {
            h.Type("+");
        }
    });
    const PlayOutcome outcome = Play();
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(summary.substr(0, 18), "Your total delay: ");
    EXPECT_GT(screensRead_, 411);  // a game minute at least
    for (TextId id : {TextId::NoSuchCode, TextId::RefusedReverseDirection, TextId::RefusedNoRoute,
                      TextId::RefusedNoTrain, TextId::CodePrompt, TextId::Paused, TextId::QuitQuestion,
                      TextId::AwaitsDeparture, TextId::Waits, TextId::ShiftOver, TextId::PressAnyKey}) {
        EXPECT_TRUE(Seen(id)) << Utf8Of(GameText(id).Bytes());
    }
}

}  // namespace
}  // namespace semator::testing
