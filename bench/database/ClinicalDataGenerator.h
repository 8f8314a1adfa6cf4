#pragma once

#include "database/DataModule.h"
#include "frame/HomeFolder.h"

namespace diurna::bench {

// How much a generated clinic holds. The defaults are a large practice after years of use.
struct ClinicalDataSize {
    int physicians = 20;
    int patients = 10'000;
    int examinations = 50'000;
    int measurements = 3'000'000; // spread evenly over the examinations
};

// Fills an empty clinical database with physicians, patients (with plans), examinations (with
// protocol and six day-period rows each) and measurements, in one transaction through
// prepared statements, and selects a physician and patient from the middle. Throws
// DatabaseError when the database already holds patients.
void generateClinicalData(TDMVesp& database, const ClinicalDataSize& size = {});

// The same for the embedded database of a home folder (created when missing).
void generateClinicalData(const HomeFolder& home, const ClinicalDataSize& size = {});

} // namespace diurna::bench
