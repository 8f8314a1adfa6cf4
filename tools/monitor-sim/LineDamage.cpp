#include "LineDamage.h"

#include <memory>
#include <random>

namespace diurna::sim {

std::function<void(int, std::vector<uint8_t>&)> randomLineDamage(unsigned seed, int percent) {
    auto random = std::make_shared<std::mt19937>(seed);
    return [random, percent](int, std::vector<uint8_t>& answer) {
        std::mt19937& dice = *random;
        if (answer.empty() || int(dice() % 100) >= percent)
            return;
        const size_t at = dice() % answer.size();
        const auto byte = static_cast<uint8_t>(dice());
        switch (dice() % 4) {
        case 0: // a changed byte: never the same value
            answer[at] ^= static_cast<uint8_t>(byte | 1);
            break;
        case 1:
            answer.erase(answer.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        case 2:
            answer.insert(answer.begin() + static_cast<std::ptrdiff_t>(at), byte);
            break;
        default: // noise on the line before the answer
            answer.insert(answer.begin(), byte);
            break;
        }
    };
}

} // namespace diurna::sim
