#include "shell/program.h"

#include <cstdio>

#include "host/host.h"
#include "pc/machine.h"
#include "pc/program_exit.h"

namespace semator {

int RunProgram(Host& host) {
    try {
        pc::PowerOn(host);
        return 0;
    } catch (const pc::ProgramExit& e) {
        return e.code;
    }
}

}  // namespace semator
