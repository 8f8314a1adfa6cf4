#pragma once

#include "frame/MessageDialogLayout.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace diurna {

// A wait window on the screen for as long as the object lives.
class WaitNotice {
  public:
    virtual ~WaitNotice() = default;
};

// A progress window on the screen for as long as the object lives.
class ProgressNotice {
  public:
    virtual ~ProgressNotice() = default;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setValue(int value) = 0;
};

// Every message box, chooser and small shared window a window needs goes through this service,
// so that tests can answer them from a script.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // The message dialog: lines, a kind and DialogButton flags; returns a DialogResult
    // (Yes 6, No 7, Cancel 2, OK 1).
    virtual int message(const QStringList& lines, MessageKind kind, int buttons) = 0;

    // Empty when the user cancels.
    virtual QString openFile(const QString& caption, const QString& directory,
                             const QString& filter) = 0;
    virtual QString saveFile(const QString& caption, const QString& suggestedPath,
                             const QString& filter) = 0;
    virtual QString chooseFolder(const QString& caption, const QString& directory) = 0;

    virtual std::unique_ptr<WaitNotice> wait(const QString& text) = 0;
    virtual std::unique_ptr<ProgressNotice> progress() = 0;

    // The about box (the splash picture with its close button), modally.
    virtual void about() = 0;

    void inform(const QString& text) {
        message({text}, MessageKind::Information, DialogButton::Ok);
    }
    void warn(const QString& text) { message({text}, MessageKind::Warning, DialogButton::Ok); }
    void error(const QString& text) { message({text}, MessageKind::Error, DialogButton::Ok); }
    bool askYesNo(const QString& text) {
        return message({text}, MessageKind::Question, DialogButton::Yes | DialogButton::No) ==
               DialogResult::Yes;
    }
};

// The service the windows use. The program installs the real one at start; a test installs its
// scripted one. Not owned.
Dialogs& dialogs();
void installDialogs(Dialogs* service);

} // namespace diurna
