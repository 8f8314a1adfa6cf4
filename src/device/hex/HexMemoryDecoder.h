#pragma once

#include "device/DeviceOutcome.h"
#include "device/hex/HexMemoryImage.h"
#include "device/records/ExamRecord.h"
#include "device/records/MeasurementRecord.h"

#include <vector>

namespace diurna {

// The item counts of page 32: forward F and backward B, high byte first.
struct HexItemCounts {
    int forward = 0;
    int backward = 0;

    // More than 501 items cannot be in the memory; such counts are refused.
    bool plausible() const;
};
HexItemCounts hexItemCountsOf(const HexPage& countsPage);

// What a hex-family memory holds, decoded.
struct DecodedHexMemory {
    DeviceOutcome outcome = DeviceOutcome::Done; // TransferFailed when the counts are refused
    ExamRecord exam;
    std::vector<MeasurementRecord> records;
};

// The items of both parts as measurement records (at most 744), forward part first. Only the
// bytes of the image are read, whatever the counts say.
std::vector<MeasurementRecord> decodeHexItems(const HexMemoryImage& image);

// Header, monitor clock and records from a whole memory image.
DecodedHexMemory decodeHexMemory(const HexMemoryImage& image);

} // namespace diurna
