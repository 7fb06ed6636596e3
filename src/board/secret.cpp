/*
 * Checks the form of names and secrets and hands the hashing to libsodium, which both hashing
 * functions start first if need be.
 */
#include "board/secret.h"

#include <sodium.h>

#include <stdexcept>

#include "online/board_client.h"

namespace semator::board {

namespace {

// Each hash carries its own limits, so changing these leaves stored hashes valid.
constexpr unsigned long long kOpsLimit = 2;
constexpr std::size_t kMemLimit = 1u << 20;

void StartSodium() {
    // Runs once, even with many threads.
    static const bool started = sodium_init() >= 0;
    if (!started) throw std::runtime_error("libsodium does not start");
}

}  // namespace

bool IsPlayerName(std::string_view name) { return IsBoardPlayerName(name); }

bool IsSecret(std::string_view secret) {
    if (secret.size() < 16 || secret.size() > 128) return false;
    for (char c : secret) {
        // Space is out, and so are bytes above 0x7E, whether char is signed or not.
        if (c < 0x21 || c > 0x7E) return false;
    }
    return true;
}

std::optional<std::string> HashSecret(std::string_view secret) {
    StartSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, secret.data(), secret.size(), kOpsLimit, kMemLimit, crypto_pwhash_ALG_ARGON2ID13) !=
        0) {
        return std::nullopt;
    }
    return std::string(hash);
}

bool SecretMatches(const std::string& hash, std::string_view secret) {
    StartSodium();
    return crypto_pwhash_str_verify(hash.c_str(), secret.data(), secret.size()) == 0;
}

}  // namespace semator::board
