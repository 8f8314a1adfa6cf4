#include "device/hex/HexProgram.h"

#include "device/hex/HexBulkTransfer.h"
#include "device/hex/HexClockPage.h"
#include "device/hex/HexHeaderRecord.h"
#include "device/hex/HexLayout.h"
#include "device/hex/HexLink.h"
#include "device/hex/HexPlanItems.h"
#include "device/records/Endian.h"

namespace diurna {
namespace {

class Programming {
  public:
    Programming(TransferContext& context, const ProgramRequest& request)
        : context_(context), request_(request) {
        result_.identification = request.identification;
    }

    ProgramResult run() {
        readInflationFactor();
        HexLink link(context_);
        const bool done = request_.settingsOnly ? sendSettings(link) : sendExamination(link);
        link.end();
        if (done)
            result_.outcome = DeviceOutcome::Done;
        else
            result_.outcome =
                context_.cancelled() ? DeviceOutcome::Cancelled : DeviceOutcome::TransferFailed;
        return result_;
    }

  private:
    // The factor is the monitor's own: whatever is sent keeps it.
    void readInflationFactor() {
        HexLink link(context_);
        if (const auto settings = link.readPage(HexMemory::N, kHexSettingsPage))
            factorCode_ = (*settings)[14];
        link.end();
    }

    bool sendSettings(HexLink& link) {
        total_ = 4;
        const auto settings = link.readPage(HexMemory::N, kHexSettingsPage);
        if (!settings)
            return fail(link.failure());
        step();
        if (!link.writePage(HexMemory::N, kHexSettingsPage,
                            withMonitorSettings(*settings, request_.monitorSettings, factorCode_)))
            return fail(link.failure());
        step();
        if (const auto keyPage = link.readPage(HexMemory::N, kHexExamKeyPage))
            result_.monitorExamKey = static_cast<int32_t>(getLe32(*keyPage, 0));
        step();
        if (request_.setClock && !link.writePage(HexMemory::S, kHexClockPage,
                                                 withHexClock({}, request_.computerClock())))
            return fail(link.failure());
        step();
        return true;
    }

    bool sendExamination(HexLink& link) {
        const HexPlanItems items = encodeHexPlanItems(request_.stamps);
        HexHeaderRecord header =
            HexHeaderRecord::build(request_.exam, request_.monitorSettings, factorCode_,
                                   request_.computerClock(), items.count);
        total_ = 2 + (items.lastPage - kHexFirstHeaderPage + 1);
        // From here on the monitor no longer holds the examination it carried.
        result_.monitorOverwritten = true;
        if (!link.commandMode())
            return fail(link.failure());
        if (!link.writePage(HexMemory::S, kHexClockPage,
                            withHexClock({}, request_.computerClock())))
            return fail(link.failure());
        step();
        const auto settings = link.readPage(HexMemory::N, kHexSettingsPage);
        if (!settings)
            return fail(link.failure());
        header.keepMonitorBytes(*settings);
        step();

        HexPageStore store;
        header.layOnto([&store](int page) -> HexPage& { return store.page(page); });
        putBe16(store.page(kHexCountsPage), 0, static_cast<uint16_t>(items.count));
        for (size_t i = 0; i < items.pages.size(); ++i)
            store.page(kHexFirstItemPage + static_cast<int>(i)) = items.pages[i];
        HexBulkTransfer bulk(context_, store, [this] { step(); });
        if (!bulk.write(kHexFirstHeaderPage, items.lastPage))
            return fail(bulk.failure());
        return true;
    }

    bool fail(const QString& why) {
        result_.detail = why;
        return false;
    }

    void step() { context_.events.progress(++done_, total_); }

    TransferContext& context_;
    const ProgramRequest& request_;
    ProgramResult result_;
    uint8_t factorCode_ = HexHeaderRecord::kDefaultInflationFactorCode;
    int done_ = 0;
    int total_ = 0;
};

} // namespace

ProgramResult programHexMonitor(TransferContext& context, const ProgramRequest& request) {
    return Programming(context, request).run();
}

} // namespace diurna
