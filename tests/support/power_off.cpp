// After every test the emulated PC is switched off: a test that played on a host of its own
// leaves no machine reaching for that host once it is gone, and the next test powers on afresh.
#include <gtest/gtest.h>

#include "pc/machine.h"

namespace semator::testing {
namespace {

class PowerOffAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { pc::PowerOff(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PowerOffAfterEachTest);
    return true;
}();

}  // namespace
}  // namespace semator::testing
