#include "device/hex/HexMemoryDecoder.h"

#include "device/hex/HexClockPage.h"
#include "device/hex/HexHeaderRecord.h"
#include "device/hex/HexItem.h"
#include "device/records/Endian.h"

namespace diurna {

bool HexItemCounts::plausible() const {
    return forward + backward <= kHexMaxItems;
}

HexItemCounts hexItemCountsOf(const HexPage& countsPage) {
    return {getBe16(countsPage, 0), getBe16(countsPage, 2)};
}

std::vector<MeasurementRecord> decodeHexItems(const HexMemoryImage& image) {
    const HexItemCounts counts = hexItemCountsOf(image.page(kHexCountsPage));
    const int year = HexHeaderRecord::fromMemory(image.memory).programmingYear();
    const std::span<const uint8_t> memory(image.memory);
    std::vector<MeasurementRecord> records;
    auto take = [&](size_t at, HexItemPart part) {
        if (records.size() >= MeasurementRecord::kMaxPerDownload)
            return;
        if (auto record = decodeHexItem(memory.subspan(at).first<kHexItemSize>(), part, year))
            records.push_back(*record);
    };
    for (int i = 0; i < counts.forward; ++i) {
        const size_t at = hexForwardItemAt(i);
        if (at + kHexItemSize > memory.size())
            break;
        take(at, HexItemPart::Forward);
    }
    for (int k = 1; k <= counts.backward; ++k) {
        if (kHexBackwardEnd - kHexItemSize * k < 0)
            break;
        take(hexBackwardItemAt(k), HexItemPart::Backward);
    }
    return records;
}

DecodedHexMemory decodeHexMemory(const HexMemoryImage& image) {
    DecodedHexMemory decoded;
    if (!hexItemCountsOf(image.page(kHexCountsPage)).plausible()) {
        decoded.outcome = DeviceOutcome::TransferFailed;
        return decoded;
    }
    const HexHeaderRecord header = HexHeaderRecord::fromMemory(image.memory);
    decoded.exam = header.examRecord();
    const MonitorClock clock = hexClockOf(image.clock, header.programmingYear());
    decoded.exam.clockStamp = clock.stamp;
    decoded.exam.clockSeconds = static_cast<uint16_t>(clock.seconds);
    decoded.records = decodeHexItems(image);
    return decoded;
}

} // namespace diurna
