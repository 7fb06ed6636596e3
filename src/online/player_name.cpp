// A player's name on a board, as the game and the board's server both hold it.
#include "online/board_client.h"

namespace semator {

bool IsBoardPlayerName(std::string_view name) {
    if (name.empty() || name.size() > 16) return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace semator
