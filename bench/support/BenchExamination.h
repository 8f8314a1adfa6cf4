#pragma once

#include "database/DataModule.h"
#include "frame/HomeFolder.h"
#include "frame/Session.h"

#include <memory>

namespace diurna::bench {

// The largest download a monitor holds: 744 measurements every 4 minutes from 2025-08-20 09:00
// over two days, by default.
struct ExaminationShape {
    int measurements = 744;
    int stepMinutes = 4;
    // Every n-th measurement carries a comment (1: all of them, as a full exchange record).
    int commentEvery = 20;
    // About one in n readings failed (no pressures, event 3); 0: none.
    int failedEvery = 0;
    double start = 0;      // day count of the first measurement; 0: 2025-08-20 09:00
    int hours = 48;        // the protocol's length
    int awakeInterval = 0; // the protocol's intervals; 0: stepMinutes
    int asleepInterval = 0;
    // The examination's physician and patient; 0: a new physician and patient are stored.
    int physician = 0;
    int patient = 0;
    int number = 1; // the patient's examination number
};

struct StoredExamination {
    int vizsAz = 0;
    int physician = 0;
    int patient = 0;
    double start = 0; // day count of the first measurement
    double end = 0;   // day count of the last one
};

// One examination as a download stores it, in one transaction: its physician and patient (with
// accented names and numbers) unless the shape names them, the examination row, its protocol
// (awake from 06:00, asleep from 22:00, the special interval 06:00-10:00), six day-period
// switches and the measurements with varying pressures, a few invalid or noisy ones and some
// comments. The same shape gives the same values on every run.
StoredExamination storeExamination(TDMVesp& db, const ExaminationShape& shape = {});

// A prepared home folder in `path` and its embedded database opened; throws DatabaseError.
std::unique_ptr<TDMVesp> openBenchDatabase(const QString& path);

// A session on a prepared home folder with the English texts, as the program starts one;
// throws DatabaseError.
Session benchSession(const HomeFolder& home);

} // namespace diurna::bench
