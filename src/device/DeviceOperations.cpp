#include "device/DeviceOperations.h"

#include "device/block/BlockDownload.h"
#include "device/block/BlockProgram.h"

namespace diurna {
namespace {

const QString kFamilyMissing =
    QStringLiteral("the monitor answered HESD, and this version does not speak its protocol");

} // namespace

ProgramResult programMonitor(TransferContext& context, AnswerKind family,
                             const ProgramRequest& request) {
    if (family == AnswerKind::Block)
        return programBlockMonitor(context, request);
    ProgramResult result;
    result.identification = request.identification;
    result.detail = kFamilyMissing;
    return result;
}

DownloadResult downloadMonitor(TransferContext& context, AnswerKind family,
                               const DownloadRequest& /*request*/) {
    if (family == AnswerKind::Block)
        return downloadBlockMonitor(context);
    DownloadResult result;
    result.detail = kFamilyMissing;
    return result;
}

} // namespace diurna
