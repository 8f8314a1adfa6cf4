#include "examinations/DownloadStore.h"

#include "database/DataModule.h"
#include "database/DayCount.h"
#include "examinations/DayPeriodSwitches.h"
#include "examinations/ExaminationReservation.h"
#include "examinations/ExaminationState.h"
#include "examinations/MeasurementStaging.h"
#include "examinations/PeriodTimes.h"
#include "examinations/Preset.h"
#include "examinations/RowLocks.h"
#include "examinations/WallClockStamp.h"

#include <algorithm>
#include <cmath>

namespace diurna {
namespace {

// The examination a download's measurements go to.
struct Destination {
    int vizsAz = -1;
    // The first of the staged measurements (by number) that the examination does not have yet.
    int firstNumber = 1;
    // LastMerSzam before this download.
    int lastNumber = 0;
    ProtocolWindows windows;
};

void setTime(Row& row, QStringView column, DayTime time) {
    row.setDayCount(column, dayCountOfDayTime(time));
}

DayTime timeIn(const Row& row, QStringView column) {
    return dayTimeOfDayCount(row.dayCount(column));
}

ProtocolWindows windowsOfExamRecord(const ExamRecord& exam) {
    return {exam.awakeStart, exam.asleepStart, exam.specialOn, exam.specialStart, exam.specialEnd};
}

ProtocolWindows windowsOfProtocolRow(const Row& vizsDay) {
    ProtocolWindows windows;
    windows.awakeStart = timeIn(vizsDay, u"AktKez");
    windows.asleepStart = timeIn(vizsDay, u"PaszKez");
    windows.specialOn = !vizsDay.isNull(u"SpecKez") && !vizsDay.isNull(u"SpecVeg");
    if (windows.specialOn) {
        windows.specialStart = timeIn(vizsDay, u"SpecKez");
        windows.specialEnd = timeIn(vizsDay, u"SpecVeg");
    }
    return windows;
}

void describe(StoredDownload& result, const Row& examination) {
    result.vizsAz = examination.key();
    result.vizsNev = examination.integer(u"VizsNev");
    result.vizsOrvAz = examination.integer(u"VizsOrvAz");
    result.betegAz = examination.integer(u"BetegAz");
    result.state = examination.text(u"VizsTipus");
    result.lastNumber = examination.integer(u"LastMerSzam");
}

// The planned end: the start plus the examination's length in whole days and hours, compared
// in day counts so that no zone's night changes it (to the millisecond, which the sums of
// fractions of a day may miss by a hair).
bool pastPlannedEnd(const Row& examination, int hours, const QDateTime& now) {
    constexpr double kMillisecond = 1.0 / 86'400'000.0;
    const double end = examination.dayCount(u"StartIdo") + hours / 24 + (hours % 24) / 24.0;
    return toDayCount(now) > end + kMillisecond / 2;
}

// The examination the monitor was programmed for, moved on: a closed one that was never
// downloaded opens again, a programmed one becomes downloaded, one past its planned end is
// closed. Nothing when it is closed and was downloaded before, or unknown.
std::optional<Destination> knownExamination(TDMVesp& db, int vizsAz, const QDateTime& now,
                                            StoredDownload& result) {
    std::optional<Row> examination = lockExaminationRow(db, vizsAz);
    // A reservation belongs to a Send that has not finished (or never will): no examination yet.
    if (!examination || isReservation(*examination)) {
        result.verdict = DownloadVerdict::UnknownExamination;
        return std::nullopt;
    }
    describe(result, *examination);
    QString state = examination->text(u"VizsTipus");
    if (state == kClosed && !examination->isNull(u"LekerdIdo")) {
        result.verdict = DownloadVerdict::ClosedBefore;
        return std::nullopt;
    }
    Destination destination;
    destination.vizsAz = vizsAz;
    destination.lastNumber = examination->integer(u"LastMerSzam");
    if (state == kClosed)
        state = kProgrammed;
    if (state == kProgrammed)
        state = kDownloaded;
    else if (state == kDownloaded)
        destination.firstNumber = destination.lastNumber + 1;

    const std::optional<Row> protocol = db.locateKey(u"VizsDay", vizsAz);
    const int hours = protocol ? protocol->integer(u"VisIdo") : 0;
    if (protocol)
        destination.windows = windowsOfProtocolRow(*protocol);
    if (pastPlannedEnd(*examination, hours, now))
        state = kClosed;
    examination->setText(u"VizsTipus", state);
    examination->setDayCount(u"LekerdIdo", toDayCount(now));
    db.post(*examination);
    result.state = state;
    return destination;
}

void appendProtocolRow(TDMVesp& db, int vizsAz, const ExamRecord& exam) {
    Preset shown;
    shown.hours = exam.hours;
    shown.awakeInterval = exam.awakeInterval;
    shown.asleepInterval = exam.asleepInterval;
    shown.specialInterval = exam.specialOn ? exam.specialInterval : 0;
    Row row = db.append(u"VizsDay");
    row.setInteger(u"VizsAz", vizsAz);
    row.setText(u"MerTervNev", shown.displayName());
    row.setInteger(u"VisIdo", exam.hours);
    setTime(row, u"AktKez", exam.awakeStart);
    row.setInteger(u"AktInter", exam.awakeInterval);
    setTime(row, u"PaszKez", exam.asleepStart);
    row.setInteger(u"PaszInter", exam.asleepInterval);
    if (exam.specialOn) {
        setTime(row, u"SpecKez", exam.specialStart);
        setTime(row, u"SpecVeg", exam.specialEnd);
        row.setInteger(u"SpecInter", exam.specialInterval);
    }
    db.post(row);
}

void appendDayPeriods(TDMVesp& db, int vizsAz, const QDate& startDay, const ExamRecord& exam) {
    for (const DayPeriodSwitch& boundary :
         initialDayPeriods(startDay, exam.awakeStart, exam.asleepStart)) {
        Row row = db.append(u"Napszak");
        row.setInteger(u"VizsAz", vizsAz);
        row.setDayCount(u"MeresIdo", toDayCount(boundary.time));
        row.setInteger(u"Esemeny", boundary.event);
        db.post(row);
    }
}

// A monitor that carries no examination of this program: its measurements become a new, closed
// examination of the selected patient with the patient's next number and the monitor's own
// protocol. The patient's examination still waiting for its download goes (the monitor holds
// another one), or else the one downloaded before is closed.
std::optional<Destination> newClosedExamination(TDMVesp& db, const ExamRecord& exam,
                                                const DownloadFor& forWhom, const QDateTime& now,
                                                StoredDownload& result) {
    if (forWhom.betegAz == -1 || !lockPatientRow(db, forWhom.betegAz)) {
        result.verdict = DownloadVerdict::NoPatient;
        return std::nullopt;
    }
    const int number = periodTimesOf(db, forWhom.betegAz).lastNumber + 1;
    std::optional<Row> periodTimes = db.locateKey(u"MerTerv", forWhom.betegAz);
    periodTimes->setInteger(u"VizsSzam", number);
    db.post(*periodTimes);

    const ColumnValues ofPatient{{QStringLiteral("VizsOrvAz"), forWhom.vizsOrvAz},
                                 {QStringLiteral("BetegAz"), forWhom.betegAz},
                                 {QStringLiteral("MuszTipus"), kDeviceLetterD}};
    auto inState = [&](const QString& state) {
        ColumnValues match = ofPatient;
        match.emplace_back(QStringLiteral("VizsTipus"), state);
        return db.locate(u"Vizsgalat", match);
    };
    if (const std::optional<Row> waiting = inState(kProgrammed)) {
        db.deleteExamination(waiting->key());
    } else if (std::optional<Row> downloaded = inState(kDownloaded)) {
        downloaded->setText(u"VizsTipus", kClosed);
        db.post(*downloaded);
    }

    const QDateTime start = wallClockOfStamp(exam.planStamp);
    Row examination = db.append(u"Vizsgalat");
    examination.setInteger(u"VizsNev", number);
    examination.setText(u"VizsTipus", kClosed);
    examination.setText(u"MuszTipus", kDeviceLetterD);
    examination.setInteger(u"BetegAz", forWhom.betegAz);
    examination.setInteger(u"VizsOrvAz", forWhom.vizsOrvAz);
    examination.setDayCount(u"StartIdo", toDayCount(start));
    examination.setDayCount(u"FelProgIdo", toDayCount(wallClockOfStamp(exam.firstStamp)));
    examination.setDayCount(u"LekerdIdo", toDayCount(now));
    examination.setInteger(u"LastMerSzam", 0);
    db.post(examination);
    appendProtocolRow(db, examination.key(), exam);
    appendDayPeriods(db, examination.key(), start.date(), exam);

    describe(result, examination);
    result.created = true;
    Destination destination;
    destination.vizsAz = examination.key();
    destination.windows = windowsOfExamRecord(exam);
    return destination;
}

void appendMeasurement(TDMVesp& db, int vizsAz, const StagedMeasurement& m) {
    Row row = db.append(u"MerErtek");
    row.setInteger(u"VizsAz", vizsAz);
    row.setInteger(u"MeresSzam", m.meresSzam);
    row.setDayCount(u"MeresIdo", toDayCount(m.time));
    row.setInteger(u"Systole", m.systole);
    row.setInteger(u"Diastole", m.diastole);
    row.setInteger(u"MAP", m.map);
    row.setInteger(u"Pulzus", m.pulzus);
    row.setInteger(u"Zajos", m.zajos);
    row.setFlag(u"Ebren", m.ebren);
    row.setFlag(u"Normal", m.normal);
    row.setInteger(u"Esemeny", m.esemeny);
    row.setText(u"Megjegyzes", QString());
    db.post(row);
}

} // namespace

StoredDownload storeDownload(TDMVesp& db, const DownloadResult& download, AnswerKind family,
                             const DownloadFor& forWhom, const QDateTime& now) {
    StoredDownload result;
    result.monitorKey = download.exam.examKey;
    result.impossibleDates = download.impossibleDates;
    TransactionScope scope(db);
    const std::optional<Destination> destination =
        download.exam.examKey == -1 ? newClosedExamination(db, download.exam, forWhom, now, result)
                                    : knownExamination(db, download.exam.examKey, now, result);
    if (!destination)
        return result; // nothing written: the scope rolls back

    const StagedDownload staged =
        stageMeasurements(download.records, family, destination->windows, now);
    result.dueLater = staged.dueLater;
    result.notStored = staged.notStored;
    result.unknownErrorCodes = staged.unknownErrorCodes;
    for (const StagedMeasurement& m : staged.measurements) {
        if (m.meresSzam < destination->firstNumber)
            continue;
        appendMeasurement(db, destination->vizsAz, m);
        ++result.stored;
    }
    // Never fewer than the examination holds already: a download that sees fewer measurements
    // (the computer's clock set back) must not make the next one store them a second time.
    const int k = static_cast<int>(staged.measurements.size());
    result.lastNumber = std::max(destination->lastNumber, k);
    if (std::optional<Row> examination = db.locateKey(u"Vizsgalat", destination->vizsAz)) {
        examination->setInteger(u"LastMerSzam", result.lastNumber);
        db.post(*examination);
    }
    scope.commit();
    return result;
}

} // namespace diurna
