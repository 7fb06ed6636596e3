#pragma once
// The shown screen as readable text for tests: rows in UTF-8 and attributes as runs, fixture files
// of whole screens, and the cells that changed between two moments.

#include <string>
#include <vector>

#include "host/scripted_host.h"

namespace semator::testing {

// Code page 852 bytes as UTF-8; a byte without a known character shows as "\xNN".
std::string Utf8Of(const std::string& cp852);
// Columns first..last of a row as UTF-8.
std::string RowText(const ScriptedHost& host, int row, int first = 1, int last = 80);
// The attributes of columns first..last of a row as runs: "1-13:7F 14-28:70".
std::string AttrRuns(const ScriptedHost& host, int row, int first = 1, int last = 80);
// The whole screen: per row its number and its 80 characters between quotes, then its runs.
std::string ScreenDump(const ScriptedHost& host);

// Compares the dump with tests/data/<name>. With SEMATOR_WRITE_FIXTURES set in the environment
// the file is written instead (and the test fails, so that a rewrite is never silent).
void ExpectMatchesFixture(const std::string& dump, const std::string& name);

struct CellPosition {
    int column;
    int row;
    friend bool operator==(CellPosition, CellPosition) = default;
    friend auto operator<=>(CellPosition, CellPosition) = default;
};

// Characters and attributes of all 25 rows.
struct ScreenCells {
    std::vector<unsigned char> chars;
    std::vector<unsigned char> attrs;
};
ScreenCells Snapshot(const ScriptedHost& host);
// The cells whose character or attribute differ, in row then column order.
std::vector<CellPosition> ChangedCells(const ScreenCells& before, const ScreenCells& after);

}  // namespace semator::testing
