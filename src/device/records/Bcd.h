#pragma once

#include <cstdint>

namespace diurna {

// The monitors' BCD: values below 100 travel as two decimal digits; larger values, and bytes
// that are not two decimal digits, pass unchanged.
uint8_t toBcd(int value);
int fromBcd(uint8_t byte);

} // namespace diurna
