#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace diurna::sim {

// The faults of a noisy line, at most one to an answer so that the computer's sums can catch
// each: with `percent` % chance an answer gets one byte changed, one byte dropped, one stray byte
// put in somewhere, or one byte of noise ahead of it. The same seed damages the same answers the
// same way.
std::function<void(int number, std::vector<uint8_t>& answer)> randomLineDamage(unsigned seed,
                                                                               int percent);

} // namespace diurna::sim
