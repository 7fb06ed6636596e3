/*
 * Runs one whole game on a host and turns what is thrown out of it into a ShiftResult. PlayShift
 * resets the state, sets the seed, seats the signalman for a demo and enters GameMain; each
 * handler then reads the result from the state left behind. RunProgram throws a host's exception
 * on again.
 */
#include "shell/program.h"

#include <exception>
#include <new>

#include "pc/host.h"
#include "pc/machine.h"
#include "pc/program_exit.h"
#include "shell/reset.h"
#include "shell/start_up.h"
#include "signalman/at_the_keys.h"
#include "simulation/random.h"
#include "simulation/shift_seed.h"

namespace semator {

namespace {

// The demo's signalman sits at the keyboard only while his game runs.
class AtTheKeysDuring {
public:
    explicit AtTheKeysDuring(bool demo) {
        if (demo) pc::machine().dos.SetResident(&signalman_);
    }
    ~AtTheKeysDuring() {
        // Clears the seat only if he still holds it; the summary may have emptied it already.
        if (pc::machine().dos.Resident() == &signalman_) pc::machine().dos.SetResident(nullptr);
    }
    AtTheKeysDuring(const AtTheKeysDuring&) = delete;
    AtTheKeysDuring& operator=(const AtTheKeysDuring&) = delete;

private:
    SignalmanAtTheKeys signalman_{kDemoManner};
};

}  // namespace

ShiftResult PlayShift(Host& host, const std::optional<std::string>& seedCode, bool demo) {
    try {
        ResetEverything(host);
        // Must follow the reset, which puts randomState back to its initial values.
        if (seedCode) randomState.shiftSeed = SeedValueOf(*seedCode);
        // Declared inside the try, so he has left the keyboard before a handler runs.
        const AtTheKeysDuring atTheKeys(demo);
        GameMain();
    } catch (const pc::ProgramExit& e) {
        return ResultOfThisShift(e.code);
    } catch (const std::bad_alloc&) {
        return ResultOfThisShift(pc::kExitOutOfMemory);
    } catch (...) {
        ShiftResult result = ResultOfThisShift(0);
        result.unwoundBy = std::current_exception();
        return result;
    }
}

int RunProgram(Host& host, const std::optional<std::string>& seedCode, bool demo) {
    const ShiftResult result = PlayShift(host, seedCode, demo);
    if (result.unwoundBy) std::rethrow_exception(result.unwoundBy);
    return result.exitCode;
}

}  // namespace semator
