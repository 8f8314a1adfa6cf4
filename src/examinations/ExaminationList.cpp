/*
 * Turns the rows the data module returns for a physician, patient and device family into list
 * lines, and drops any row whose state is not one of the three known letters. Times are stored as
 * day counts and come back as wall-clock values; an empty time column gives an invalid QDateTime.
 */
#include "examinations/ExaminationList.h"

#include "database/DataModule.h"
#include "database/DayCount.h"
#include "examinations/ExaminationState.h"
#include "frame/WallClock.h"

namespace diurna {
namespace {

QDateTime wallClockIn(const Row& row, QStringView column) {
    if (row.isNull(column))
        return {};
    const QDateTime time = fromDayCount(row.dayCount(column));
    return wallClock(time.date(), time.time());
}

bool known(const QString& state) {
    return state == kProgrammed || state == kDownloaded || state == kClosed;
}

} // namespace

bool ExaminationListLine::waitsForDownload() const {
    return state == kProgrammed;
}

std::vector<ExaminationListLine> examinationLines(const TDMVesp& db, int vizsOrvAz, int betegAz,
                                                  const QString& muszTipus) {
    std::vector<ExaminationListLine> lines;
    for (const Row& row : db.examinationList(vizsOrvAz, betegAz, muszTipus)) {
        ExaminationListLine line;
        line.state = row.text(u"VizsTipus");
        // A row with an empty or unrecognised state letter is dropped before its other columns are
        // read, so the returned vector can be shorter than the query's result.
        if (!known(line.state))
            continue;
        line.vizsAz = row.key();
        line.vizsNev = row.integer(u"VizsNev");
        line.programmed = wallClockIn(row, u"FelProgIdo");
        line.downloaded = wallClockIn(row, u"LekerdIdo");
        line.muszTipus = row.text(u"MuszTipus");
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace diurna
