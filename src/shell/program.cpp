#include "shell/program.h"

#include <new>

#include "host/host.h"
#include "pc/program_exit.h"
#include "shell/reset.h"
#include "shell/start_up.h"

namespace semator {

int RunProgram(Host& host) {
    try {
        ResetEverything(host);
        GameMain();
    } catch (const pc::ProgramExit& e) {
        return e.code;
    } catch (const std::bad_alloc&) {
        return pc::kExitOutOfMemory;
    }
}

}  // namespace semator
