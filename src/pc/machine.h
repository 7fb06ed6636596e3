#pragma once
// The emulated PC: one adapter, one BIOS data area, one DOS, and the host they reach.

#include "pc/bios_data.h"
#include "pc/dos.h"
#include "pc/video_adapter.h"

namespace semator {
class Host;
}

namespace semator::pc {

struct Machine {
    VideoAdapter video;
    BiosData bios;
    Dos dos;
    friend bool operator==(const Machine&, const Machine&) = default;
};

// The machine of this run.
Machine& machine();
// Builds a fresh machine on the host, in the host's start video mode; every earlier state is
// gone. The host must outlive the machine's use.
void PowerOn(Host& host);
// Switches the machine off and lets go of its host, so that nothing reaches a host that is gone.
void PowerOff();
// The host of the machine; only the emulated PC uses it.
Host& host();

}  // namespace semator::pc
