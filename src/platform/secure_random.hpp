#pragma once
// Randomness for secrets and keys: the kernel's generator only, never a clock-seeded fallback.
#include <cstdint>
#include <span>

// Fills `out` with cryptographically secure random bytes: getrandom(2), else /dev/urandom.
// False when neither could deliver every byte; `out` must then not be used as a secret.
bool fill_secure_random(std::span<uint8_t> out);
