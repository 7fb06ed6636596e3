/*
 * Owns the single machine and a borrowed pointer to its host; PowerOn must come before machine()
 * or host(), which otherwise abort the process.
 */
#include "pc/machine.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "pc/host.h"
#include "pc/video_bios.h"

namespace semator::pc {

namespace {
std::unique_ptr<Machine> theMachine;
Host* theHost = nullptr;
}  // namespace

Machine& machine() {
    if (!theMachine) {
        std::fputs("semator: the machine was used before it was powered on\n", stderr);
        std::abort();
    }
    return *theMachine;
}

Host& host() {
    if (theHost == nullptr) {
        std::fputs("semator: no host\n", stderr);
        std::abort();
    }
    return *theHost;
}

void PowerOn(Host& h) {
    theHost = &h;
    // Replaces any earlier machine, whose adapter dies with it, so the host is attached anew
    // below.
    theMachine = std::make_unique<Machine>();
    h.Attach(theMachine->video);
    SetVideoMode(h.StartVideoMode());
}

void PowerOff() {
    theMachine.reset();
    theHost = nullptr;
}

}  // namespace semator::pc
