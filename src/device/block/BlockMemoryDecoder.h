#pragma once

#include "device/DeviceOutcome.h"
#include "device/block/BlockHeaderImage.h"
#include "device/block/BlockMemoryImage.h"
#include "device/records/ExamRecord.h"
#include "device/records/IdentificationRecord.h"
#include "device/records/MeasurementRecord.h"

#include <vector>

namespace diurna {

// What a block-family memory holds, decoded.
struct DecodedBlockMemory {
    DeviceOutcome outcome = DeviceOutcome::Done; // BadHeader when the pointers make no sense
    IdentificationRecord identification;
    ExamRecord exam;
    std::vector<MeasurementRecord> records;
    bool incorrectVersion = false;
};

// The header's pointers are usable in a memory of `blockCount` blocks: the plan starts after the
// header, ends inside the memory and after its start.
bool blockHeaderValid(const BlockHeaderImage& header, int blockCount);

// The entries of blocks from the header's start pointer up to the end of the memory, as
// measurement records (at most 744). Only the bytes of `image` are read, whatever the
// pointers or the block count say.
std::vector<MeasurementRecord> decodeBlockMeasurements(const BlockMemoryImage& image,
                                                       const BlockHeaderImage& header);

// Header, records and the monitor's clock from a whole memory image.
DecodedBlockMemory decodeBlockMemory(const BlockMemoryImage& image);

} // namespace diurna
