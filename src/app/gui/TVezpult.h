#pragma once

#include "app/gui/CommandHooks.h"
#include "frame/CommandButtonLayout.h"
#include "frame/CommandLine.h"
#include "frame/HiddenCommandBuffer.h"

#include <QDate>
#include <QMainWindow>
#include <QVector>

namespace diurna {

class BackgroundBackup;
class HostLink;
class PictureButton;
class TDMVesp;
struct Session;

// The main window: who is being worked on (in the caption), the ten commands as picture buttons
// and a menu, the hosted-mode link and the hidden service commands. Closing it ends the program.
class TVezpult : public QMainWindow {
    Q_OBJECT

  public:
    TVezpult(Session& session, TDMVesp& dataModule, CommandHooks hooks, const StartRequest& start,
             QWidget* parent = nullptr);
    ~TVezpult() override;

    void runCommand(MainCommand command);

    // The user message: import the file named in [IMPORT] StartFile.
    void importStartFile();
    // A second copy has handed over its command line (already recorded in the settings).
    void takeHandOff();
    // An exchange file has been imported (its progress window has closed): the program tells
    // the user it ends (message 158), tells the host, and ends; the imported examination is
    // current at the next start.
    void endAfterImport();
    // The settings window changed the language or imported: the program ends so that the next
    // start takes it up; `tellUser` shows message 158 first.
    void endForNextStart(bool tellUser);
    // A hand-off arrived before the window existed: import once it is shown.
    void importWhenShown() { importAtFirstShow_ = true; }

    // The automatic backup at the first start of a day, when [BACKUP] Daily asks for it.
    void startDailyBackup(const QDate& today);
    // Program > Backup now: a backup in the background, its file named at the end.
    void backupNow();
    // Program > Restore: asks for an archive and whether to restore it, then ends the program;
    // restoreRequested() names the archive for the fresh process that restores it.
    void restoreFromBackup();
    const QString& restoreRequested() const { return restoreArchive_; }

    // Whether the host is told when the program ends.
    bool notifiesHost() const { return notifyHost_; }
    PictureButton* commandButton(MainCommand command) const;

  signals:
    void firstShown();
    // The window has closed, which ends the program.
    void closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // How the window is being closed, which decides whether the host hears of it.
    enum class Closing { ByWindow, ByExitCommand, AtOnce, ByHostSilently };

    void buildMenu();
    void buildButtons(double scale);
    void setProgramWideTexts();
    void readDeviceLetter();
    void refreshDeviceAndBackground();
    void refreshCaption();
    void physicianChanged();
    void patientChanged();
    void hostTakesOver();
    void hostCloses(int parameter);
    void typed(const QString& command);
    bool physicianSelected() const;
    bool patientSelected() const;
    void run(const std::function<void()>& hook) const;

    Session& session_;
    TDMVesp& data_;
    CommandHooks hooks_;
    QWidget* background_;
    QVector<PictureButton*> buttons_;
    HostLink* host_ = nullptr;
    BackgroundBackup* backup_ = nullptr; // made at the first backup
    HiddenCommandBuffer hidden_;
    bool firstShowDone_ = false;
    bool refreshAtFirstShow_ = false;
    bool importAtFirstShow_ = false;
    bool notifyHost_ = false;
    QString restoreArchive_;
    Closing closing_ = Closing::ByWindow;
};

} // namespace diurna
