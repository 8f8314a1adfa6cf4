/*
 * Writes one synthetic examination through the data module's append and post: the examination row,
 * an optional protocol row, six day-period switches and the readings, all in the caller's
 * transaction. The switches are built first and posted, then reused in memory to decide whether
 * each reading is awake, which sets both its value levels and its flag. The reading values come
 * from the caller's BenchRandom, so the same spec and seed give the same rows.
 */
#include "BenchExamination.h"

#include "analysis/DayPeriods.h"
#include "analysis/EventCode.h"
#include "database/DayCount.h"
#include "frame/WallClock.h"

#include <cmath>

namespace diurna::bench {
namespace {

// A time of day alone, expressed as a day count on kDayCountOrigin.
double timeOfDay(int hour) {
    return toDayCount(wallClock(kDayCountOrigin, QTime(hour, 0)));
}

} // namespace

int storeExamination(TDMVesp& db, const BenchExamination& spec, BenchRandom& random) {
    Row exam = db.append(u"Vizsgalat");
    exam.setInteger(u"VizsOrvAz", 1);
    exam.setInteger(u"BetegAz", spec.betegAz);
    exam.setText(u"MuszTipus", QStringLiteral("D"));
    exam.setInteger(u"VizsNev", spec.number);
    exam.setDayCount(u"StartIdo", spec.start);
    db.post(exam);
    // Read after post, this key is what every dependent row below refers to.
    const int vizsAz = exam.key();
    // With the default of 0 hours, no protocol row is written.
    if (spec.protocolHours > 0) {
        Row protocol = db.append(u"VizsDay");
        protocol.setInteger(u"VizsAz", vizsAz);
        protocol.setInteger(u"VisIdo", spec.protocolHours);
        protocol.setDayCount(u"AktKez", timeOfDay(6));
        protocol.setInteger(u"AktInter", 15);
        protocol.setDayCount(u"PaszKez", timeOfDay(22));
        protocol.setInteger(u"PaszInter", 30);
        db.post(protocol);
    }
    DayPeriods switches;
    // Three days from the start's midnight. For a 09:00 start on day D this gives D 06:00, D
    // 22:00, D+1 06:00, D+1 22:00, D+2 06:00 and D+2 22:00, so the first switch precedes the first
    // reading.
    for (int day = 0; day < 3; ++day) {
        const double date = std::floor(spec.start) + day;
        switches.push_back({date + 6.0 / 24, SwitchKind::AwakeStart});
        switches.push_back({date + 22.0 / 24, SwitchKind::AsleepStart});
    }
    for (const DayPeriodSwitch& s : switches) {
        Row period = db.append(u"Napszak");
        period.setInteger(u"VizsAz", vizsAz);
        period.setDayCount(u"MeresIdo", s.time);
        period.setInteger(u"Esemeny", s.kind);
        db.post(period);
    }
    for (int i = 0; i < spec.count; ++i) {
        // i * stepMinutes stays an integer before the division by 1440.0. For example, i 743 at 4
        // minutes gives 2972 minutes, 2.0639 days after start.
        const double at = spec.start + i * spec.stepMinutes / 1440.0;
        const bool awake = isAwakeAt(switches, at);
        // The fractional day times 24: a fraction of 0.375 gives hour 9.0.
        const double hour = (at - std::floor(at)) * 24;
        // next(40) gives 0 to 39, so systolic is 108 to 147 awake and 92 to 131 asleep. next(24)
        // gives 0 to 23, so diastolic is 68 to 91 awake and 56 to 79 asleep.
        const int sys = (awake ? 128 : 112) + random.next(40) - 20;
        const int dia = (awake ? 80 : 68) + random.next(24) - 12;
        // Short-circuiting draws this number only when failures is set. Turning failures on
        // therefore shifts every later draw of the sequence.
        const bool failed = spec.failures && random.next(40) == 0;
        Row m = db.append(u"MerErtek");
        m.setInteger(u"VizsAz", vizsAz);
        m.setInteger(u"MeresSzam", i + 1);
        m.setDayCount(u"MeresIdo", at);
        m.setInteger(u"Systole", failed ? 0 : sys);
        m.setInteger(u"Diastole", failed ? 0 : dia);
        // Integer division: 128/80 gives 80 + 48/3 = 96.
        m.setInteger(u"MAP", failed ? 0 : dia + (sys - dia) / 3);
        // A failed reading skips the pulse draw, since only one branch of the conditional is
        // evaluated.
        m.setInteger(u"Pulzus", failed ? 31 : 60 + random.next(30));
        m.setInteger(u"Zajos", random.next(10) == 0 ? 1 : 0);
        m.setFlag(u"Ebren", awake);
        // False from 06:00 up to, but not including, 10:00 each day, and true at every other hour.
        m.setFlag(u"Normal", !(hour >= 6 && hour < 10));
        m.setFlag(u"Ervenyes", random.next(25) != 0);
        m.setInteger(u"Esemeny", failed ? EventCode::FailedAutomatic : EventCode::Automatic);
        db.post(m);
    }
    return vizsAz;
}

} // namespace diurna::bench
