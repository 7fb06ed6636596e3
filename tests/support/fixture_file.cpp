/*
 * Reads the stored text whole, then walks it and the dump in step, line by line. Both reading and
 * writing use binary mode, so no line end is translated on the way.
 */
#include "support/fixture_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace semator::testing {

void ExpectMatchesFixture(const std::string& dump, const std::string& name) {
    const std::string path = std::string(SEMATOR_TEST_DATA) + "/" + name;
    if (std::getenv("SEMATOR_WRITE_FIXTURES") != nullptr) {
        std::ofstream(path, std::ios::binary) << dump;
        ADD_FAILURE() << "wrote " << path << "; check it by eye, then run again without SEMATOR_WRITE_FIXTURES";
        return;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing fixture " << path;
    std::stringstream expected;
    expected << file.rdbuf();
    // Line by line, so that a failure names the line; the first few differences are shown, as
    // one changed rule tends to change every line after it.
    constexpr int kShownDifferences = 5;
    std::istringstream want(expected.str());
    std::istringstream got(dump);
    std::string a;
    std::string b;
    int line = 0;
    int differences = 0;
    while (true) {
        // Both streams are read before either result is tested, which keeps them in step; when one
        // is shorter, an end marker stands in for its missing lines.
        const bool moreWanted = static_cast<bool>(std::getline(want, a));
        const bool moreGot = static_cast<bool>(std::getline(got, b));
        ++line;
        if (!moreWanted && !moreGot) break;
        const std::string wanted = moreWanted ? a : "<end>";
        const std::string shown = moreGot ? b : "<end>";
        if (wanted == shown) continue;
        // Counting goes on past the fifth difference for the total below: with 12 differing lines,
        // five are shown and the last message says 12.
        if (++differences <= kShownDifferences) {
            EXPECT_EQ(wanted, shown) << name << " line " << line;
        }
    }
    if (differences > kShownDifferences) ADD_FAILURE() << name << ": " << differences << " lines differ in all";
}

}  // namespace semator::testing
