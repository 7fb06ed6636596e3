#pragma once
// The shown screen as readable text for tests: rows in UTF-8 and attributes as runs, whole screens
// as the fixture files keep them.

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

}  // namespace semator::testing
