#pragma once

#include "device/AnswerKind.h"
#include "device/DownloadResult.h"

#include <QDateTime>
#include <QString>

namespace diurna {

class TDMVesp;

// Whom a download is for when the monitor carries no examination of this program: the current
// physician and patient.
struct DownloadFor {
    int vizsOrvAz = -1;
    int betegAz = -1;
};

// What became of a download's storage.
enum class DownloadVerdict {
    Stored,             // the examination has taken the new measurements (there may be none)
    ClosedBefore,       // the examination was closed and downloaded before: nothing stored
    UnknownExamination, // the monitor's key names no examination of this database
    NoPatient,          // the monitor carries no key and no patient is selected
};

struct StoredDownload {
    DownloadVerdict verdict = DownloadVerdict::Stored;
    int monitorKey = -1; // the examination key the monitor carried
    // The examination (for Stored and ClosedBefore).
    int vizsAz = -1;
    int vizsNev = 0;
    int vizsOrvAz = -1;
    int betegAz = -1;
    bool created = false; // a new closed examination for a monitor that carried no key
    QString state;        // VizsTipus afterwards
    int stored = 0;       // rows added to MerErtek
    int lastNumber = 0;   // LastMerSzam afterwards
    // What the download left out: measurements dated now or later (taken next time), the
    // monitor's marks that are not stored, failures with an unknown error code, entries dated
    // at a time that cannot be.
    int dueLater = 0;
    int notStored = 0;
    int unknownErrorCodes = 0;
    int impossibleDates = 0;
};

// Stores a successful download in one transaction: finds the examination by the monitor's key
// (or, for a monitor without one, makes a new closed examination of `forWhom` with the next
// number and the monitor's protocol), moves its state on (programmed, downloaded, closed after
// its planned end), and adds the measurements dated before `now` (a wall-clock value) that the
// examination does not have yet, numbered in time order. An error leaves the database as it was
// and throws DatabaseError.
StoredDownload storeDownload(TDMVesp& db, const DownloadResult& download, AnswerKind family,
                             const DownloadFor& forWhom, const QDateTime& now);

} // namespace diurna
