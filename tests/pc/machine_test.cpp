/*
 * Checks that powering off detaches the host, so that asking for the host or the machine
 * afterwards ends the process.
 */
#include <gtest/gtest.h>

#include "host/scripted_host.h"
#include "pc/machine.h"

namespace semator::testing {
namespace {

TEST(MachineDeathTest, SwitchedOffItReachesNoHost) {
    ScriptedHost host;
    pc::PowerOn(host);
    EXPECT_EQ(&pc::host(), &host);
    pc::PowerOff();
    EXPECT_DEATH(pc::host(), "no host");
    EXPECT_DEATH(pc::machine(), "before it was powered on");
}

}  // namespace
}  // namespace semator::testing
