#pragma once
// Whole screens compared with the fixture files of tests/data.

#include <string>

namespace semator::testing {

// Compares the dump with tests/data/<name>. With SEMATOR_WRITE_FIXTURES set in the environment
// the file is written instead (and the test fails, so that a rewrite is never silent).
void ExpectMatchesFixture(const std::string& dump, const std::string& name);

}  // namespace semator::testing
