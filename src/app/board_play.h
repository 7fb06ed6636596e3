#pragma once
// The game's side of the board of the shift of the day (/BOARD=URL): a finished shift of the day
// submitted and its place printed after the result line, a kept recording submitted (/SUBMIT=),
// or the day's board printed. The player's name and secret are made once and kept in
// $XDG_CONFIG_HOME/semator/board (0600); /PLAYER= names the player for a run.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/local_time.h"
#include "online/board_client.h"

namespace semator {

// The name of the identity's file in the configuration folder.
inline constexpr const char* kBoardIdentityName = "board";

// The player's name and secret: read from the folder's file, or made and written there the first
// time (the name from `player`, else from the login name, else "Player"); the line of what went
// wrong. `player` names the player for this run, whatever the file says.
std::variant<BoardIdentity, std::string> BoardIdentityIn(const std::optional<std::string>& folder,
                                                         const std::optional<std::string>& player,
                                                         const std::string& loginName);

// "semator: board: place 3 of 41 on 2025-03-07", or its refusal, as printed after the result line.
std::string BoardVerdictLine(const BoardVerdict& verdict);
// The day's board as the terminal shows it: a heading, then a line for each of the first rows.
std::string DayBoardText(const DayBoard& board);

// The programs of the switches; each returns the exit code.
int PrintDayBoard(const std::string& url, const LocalTime& now);
int SubmitRecordingFile(const std::string& url, const std::string& path, const std::optional<std::string>& player);
// After a shift of the day played to its end: submits its recording and prints where it stands;
// the exit code (non-zero when it could not be submitted: the recording is kept for /SUBMIT=).
int SubmitPlayedShift(const std::string& url, const std::vector<std::uint8_t>& recording, long totalDelay,
                      const std::optional<std::string>& recordingPath, const std::optional<std::string>& player);

}  // namespace semator
