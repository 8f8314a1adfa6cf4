#pragma once

#include "analysis/InterpretationInput.h"
#include "database/DayCount.h"
#include "frame/WallClock.h"

#include <QTime>

namespace diurna::test {

// An interpretation input made in memory: readings at wall-clock times from 2025-08-20 (hours
// past 24 run into the next days), and the six switches of an examination awake from 06:00
// and asleep from 22:00 on that day and the two after it.
struct ReadingsMaker {
    InterpretationInput input;
    QDate day{2025, 8, 20};

    ReadingsMaker() {
        for (int d = 0; d < 3; ++d) {
            input.switches.push_back({at(24 * d + 6), 5});
            input.switches.push_back({at(24 * d + 22), 4});
        }
    }
    double at(int hour, int minute = 0) const {
        return toDayCount(wallClock(day)) + (hour * 60 + minute) / 1440.0;
    }
    // A valid reading; its period follows the switches.
    ReadingsMaker& add(int hour, int minute, int sys, int dia = 80, int pulse = 70) {
        const double t = at(hour, minute);
        input.readings.push_back({t, sys, dia, pulse, isAwakeAt(input.switches, t)});
        return *this;
    }
    // `count` readings every `step` minutes from hour:minute, all with the same values.
    ReadingsMaker& run(int hour, int minute, int count, int step, int sys, int dia,
                       int pulse = 70) {
        for (int k = 0; k < count; ++k) {
            const int m = hour * 60 + minute + k * step;
            add(m / 60, m % 60, sys, dia, pulse);
        }
        return *this;
    }
    // The recording spans the readings and every one of them was expected.
    ReadingsMaker& recorded() {
        if (!input.readings.empty())
            input.recording =
                RecordingSpan{input.readings.front().time, input.readings.back().time};
        input.expected = static_cast<int>(input.readings.size());
        return *this;
    }
    ReadingsMaker& office(int sys, int dia, int count = 1) {
        for (int k = 0; k < count; ++k)
            input.office.push_back({at(8), sys, dia});
        return *this;
    }
};

} // namespace diurna::test
