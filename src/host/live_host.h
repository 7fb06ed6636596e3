#pragma once
// What the hosts with a player at them share: the time of day from the real clock, keys as the
// player types them, the screen shown whenever the program waits, and waiting that sleeps
// instead of spinning. The terminal host and the browser host provide the waiting itself.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "host/adapter_font.h"
#include "host/day_clock.h"
#include "host/key_decoder.h"
#include "host/pointer.h"
#include "pc/host.h"

namespace semator {

class LiveHost : public Host {
public:
    std::uint32_t ReadClock() override;
    // Presents the screen and sleeps until that time of day or until a key comes (in a wait that
    // serves no keys, until that time of day).
    void IdleUntil(std::uint32_t timeOfDay) override;
    void KeysWaitInProgram() override { keysWaitInProgram_ = true; }
    void ServesNoKeysUntil(std::uint32_t timeOfDay) override;
    std::optional<HostKey> PollKey() override;
    void WaitForKey() override;

    // Where the display code page keeps the Polish letters (none: plain code page 437).
    std::function<std::optional<PolishLetterCodes>()> fontLetters;
    // The codes a typed Polish letter is delivered as.
    PolishLetterCodes keyboardLetters{};
    // What the game answers a press of the pointer with; none: presses are dropped.
    Pointer pointer;

protected:
    explicit LiveHost(DayClock clock) : clock_(clock) {}

    // Makes the screen and the keys ready; called before each use of them.
    virtual void Prepare() = 0;
    // Shows the adapter's screen as it is now.
    virtual void Present() = 0;
    // Waits for input or until the deadline (steady nanoseconds; none waits for ever), and
    // enqueues the keys that came. A deadline already past only looks.
    virtual void Await(std::optional<std::int64_t> deadline) = 0;
    // The font changed: the whole screen must be drawn again.
    virtual void FontChanged() {}
    // Whether the player has gone away (a hidden page) and the game should pause as P does; asked
    // while the program waits on the clock, where a P is served as a command key.
    virtual bool PauseWanted() { return false; }
    // The steady time (nanoseconds) and the wall's time of day (nanoseconds since midnight) the
    // host goes by; a test host gives virtual ones.
    virtual std::int64_t SteadyNow() const { return DayClock::SteadyNow(); }
    virtual std::int64_t WallTimeOfDay() const { return DayClock::WallTimeOfDay(); }

    void Enqueue(HostKey key) { Enqueue(PlayerInput{key, std::nullopt}); }
    void Enqueue(const PlayerInput& input);
    // Shows the cells over the adapter's bottom row from the next presentation on; none: no more.
    virtual void ShowOverBottomRow(const std::optional<BottomRowCells>& cells) { (void)cells; }
    bool KeysWaiting() const { return !keys_.empty(); }
    // The adapter's font for the display code page chosen now.
    const AdapterFont& Font();

    // Standard output written while the game is on the screen, kept for after it (up to a limit).
    void HoldOutput(std::span<const std::uint8_t> bytes);
    std::string TakeHeldOutput();

private:
    // The step at which that time of day comes after the last reading; none when it has come
    // already or lies further ahead than any wait of the program.
    std::optional<std::uint64_t> StepAhead(std::uint32_t timeOfDay) const;
    // Whether the program is in a wait that serves no keys.
    bool ServingNoKeys() const;
    // Sleeps until that step begins, or until a key comes if untilAKey.
    void SleepUntil(std::uint64_t step, bool untilAKey);
    // Answers the press at the front of the input: its keys take its place. False when it must
    // wait for the program to serve its keys.
    bool AnswerPress();

    DayClock clock_;
    std::deque<PlayerInput> keys_;
    bool showingOver_ = false;  // cells are shown over the bottom row
    std::uint64_t keysArrived_ = 0;
    std::optional<std::uint64_t> lastStep_;
    unsigned repeatedReadings_ = 0;             // readings of lastStep_ after the first
    std::uint64_t nextWallLook_ = 0;            // the step at which the wall clock is looked at next
    bool keysWaitInProgram_ = false;            // until the next reading of the clock
    std::optional<std::uint64_t> noKeysUntil_;  // the step that ends the last wait serving no keys
    std::optional<AdapterFont> font_;
    std::string heldOutput_;
};

}  // namespace semator
