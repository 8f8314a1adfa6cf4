#pragma once

#include "exchange/SaveExaminationFiles.h"
#include "exchange/StandardReportWriter.h"
#include "exchange/ui/MailDispatch.h"

#include <functional>

class QWidget;

namespace diurna {

class IdentityWindow;
class TDMVesp;
struct Session;

enum class SendMode { Save, SaveAndSend };

// The examination viewer's Save and Save and Send. Save asks for a folder; Save and Send uses
// the exchange folder and first asks for the sender data (the identity window with Next) while
// they are incomplete. Then, behind the wait window, the exchange file and the standard report
// are written; message 320 names both; Save and Send hands them to the e-mail dispatch.
class ExaminationSaving {
  public:
    ExaminationSaving(Session& session, TDMVesp& db, IdentityWindow& identity,
                      StandardReportWriter writeReport, QWidget* parent = nullptr);

    void saveExamination(const ExaminationToSave& examination, SendMode mode);

    // Called after message 320: the report composer's print window closes (and empties the
    // print queues) here once it exists.
    std::function<void()> closePrintWindow;
    // The clock the file names are stamped with.
    Clock clock = wallClockTime();

    MailDispatch& dispatch() { return dispatch_; }

  private:
    // The folder to save into; empty when the user gave up.
    QString chooseFolder(SendMode mode);
    void run(const ExaminationToSave& examination, SendMode mode);

    Session& session_;
    TDMVesp& db_;
    IdentityWindow& identity_;
    StandardReportWriter writeReport_;
    MailDispatch dispatch_;
};

} // namespace diurna
