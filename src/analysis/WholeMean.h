#pragma once

#include <QtGlobal>
#include <optional>

namespace diurna {

// The plain mean of whole numbers (mmHg, beats per minute) kept as its sum and count, so that a
// limit or a ratio of two means is decided on whole numbers, never on a rounded quotient.
struct WholeMean {
    qint64 sum = 0;
    qint64 count = 0;

    void add(int value) {
        sum += value;
        ++count;
    }
    bool isEmpty() const { return count == 0; }
    // The unrounded mean; nullopt without values.
    std::optional<double> value() const {
        if (count == 0)
            return std::nullopt;
        return static_cast<double>(sum) / static_cast<double>(count);
    }
    // Whether the mean reaches `limit` (false without values).
    bool reaches(int limit) const { return count > 0 && sum >= static_cast<qint64>(limit) * count; }
};

} // namespace diurna
