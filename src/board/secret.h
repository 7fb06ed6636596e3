#pragma once
// A player's name and the secret that holds it: what may be one, and the password hash the board
// keeps of a secret instead of the secret itself.

#include <optional>
#include <string>
#include <string_view>

namespace semator::board {

// A name is 1 to 16 ASCII letters and digits.
bool IsPlayerName(std::string_view name);
// A secret is 16 to 128 printable ASCII characters (the game makes one of 43).
bool IsSecret(std::string_view secret);

// The password hash of the secret (Argon2id, with its salt and limits in the text). The secrets
// are made at random by the game, not chosen by people, so the hash needs no more than light
// limits to keep them safe; the limits keep a submission cheap.
std::optional<std::string> HashSecret(std::string_view secret);
bool SecretMatches(const std::string& hash, std::string_view secret);

}  // namespace semator::board
