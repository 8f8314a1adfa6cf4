#pragma once

#include "frame/ui/Dialogs.h"

namespace diurna {

struct Session;

// The Dialogs service of the running program: its own message dialog, the desktop's file and
// folder choosers, the wait and progress windows and the about box.
class WidgetDialogs : public Dialogs {
  public:
    // Until the session exists (start-up failures) captions are English.
    void setSession(const Session* session) { session_ = session; }

    int message(const QStringList& lines, MessageKind kind, int buttons) override;
    QString openFile(const QString& caption, const QString& directory,
                     const QString& filter) override;
    QString saveFile(const QString& caption, const QString& suggestedPath,
                     const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& directory) override;
    std::unique_ptr<WaitNotice> wait(const QString& text) override;
    std::unique_ptr<ProgressNotice> progress() override;
    void about() override;

  private:
    const Session* session_ = nullptr;
};

} // namespace diurna
