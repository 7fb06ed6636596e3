#include "shell/program.h"

#include <new>

#include "pc/host.h"
#include "pc/program_exit.h"
#include "shell/reset.h"
#include "shell/start_up.h"
#include "simulation/random.h"
#include "simulation/shift_seed.h"

namespace semator {

int RunProgram(Host& host, const std::optional<std::string>& seedCode) {
    try {
        ResetEverything(host);
        if (seedCode) randomState.shiftSeed = SeedValueOf(*seedCode);
        GameMain();
    } catch (const pc::ProgramExit& e) {
        return e.code;
    } catch (const std::bad_alloc&) {
        return pc::kExitOutOfMemory;
    }
}

}  // namespace semator
