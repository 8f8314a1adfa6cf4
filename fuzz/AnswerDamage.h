#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace diurna::fuzz {

// Damages the simulator's answers as the fuzzer's bytes say: four bytes per answer, in order,
// while they last: a kind (keep, replace, drop, insert), a position and a value.
class AnswerDamage {
  public:
    explicit AnswerDamage(std::span<const uint8_t> script) : script_(script) {}

    void operator()(int, std::vector<uint8_t>& answer) {
        if (script_.size() < 3 || answer.empty())
            return;
        const uint8_t kind = script_[0] % 4;
        const size_t at = script_[1] % answer.size();
        const uint8_t value = script_[2];
        script_ = script_.subspan(3);
        if (kind == 1)
            answer[at] = value;
        else if (kind == 2)
            answer.erase(answer.begin() + std::ptrdiff_t(at));
        else if (kind == 3)
            answer.insert(answer.begin() + std::ptrdiff_t(at), value);
    }

  private:
    std::span<const uint8_t> script_;
};

} // namespace diurna::fuzz
