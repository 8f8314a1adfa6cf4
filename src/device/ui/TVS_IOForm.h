#pragma once

#include "device/CancelFlag.h"
#include "device/TransferRequest.h"
#include "device/TransferResult.h"
#include "device/ui/TransferPorts.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace diurna {

class QueuedLinkEvents;
struct Session;

// The device transfer window. Every exchange with the monitor runs inside it: the caller sets
// the mode and the request and shows it modally; the window connects (the configured port and
// the port search, twice), runs Program or Download on a transfer thread, shows the port being
// tried, its lamp and the progress, and closes itself when the transfer has ended, whatever its
// outcome, with the port closed. Cancel and Esc stop the transfer (before it began: no port is
// opened). A failed or cancelled transfer (once a monitor answered) is reported in the status
// line and in a message box, which says what to do about an interrupted programming or a
// monitor that stopped answering.
class TVS_IOForm : public QDialog {
    Q_OBJECT

  public:
    explicit TVS_IOForm(Session& session, TransferPorts ports = TransferPorts::serial(),
                        QWidget* parent = nullptr);
    ~TVS_IOForm() override;

    // Runs one transfer in a window of its own and returns how it ended.
    static TransferResult run(Session& session, const TransferRequest& request,
                              QWidget* parent = nullptr,
                              TransferPorts ports = TransferPorts::serial());

    // Mode 1 programs, mode 2 downloads; the request carries what is sent and where to look.
    void setMode(TransferMode mode);
    void setRequest(const TransferRequest& request);

    // Shows the window modally and runs the transfer. Accepted only when the transfer succeeded
    // and was not cancelled.
    int exec() override;

    // How the last transfer ended; its records for the caller.
    const TransferResult& result() const { return result_; }
    // The operation's own success (the caller's result flag).
    bool operationSucceeded() const;
    bool running() const { return worker_ != nullptr; }

  public slots:
    // Cancel and Esc: stop the transfer; the window closes once it has stopped.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void showCancelCaption();
    void start();
    void cancel();
    void showPort(int number, const QString& path, int textNumber, bool open);
    void showConnected();
    void showDataTransfer();
    void showProgress(int done, int total);
    void notify(const QString& text);
    void showNotices();
    void transferEnded();
    void finish();
    // What the message box adds to the failure for the outcomes that need the user to act.
    QString reasonText() const;
    void rememberPort(int port);

    Session& session_;
    TransferPorts ports_;
    TransferRequest request_;
    TransferResult result_;
    CancelFlag cancel_;
    QThread* worker_ = nullptr;
    QueuedLinkEvents* events_;
    // From exec() until start() runs; the start is queued once the window is shown.
    bool startPending_ = false;
    bool startQueued_ = false;
    bool cancelled_ = false;
    bool ok_ = false;
    QStringList notices_;
    bool showingNotice_ = false;
    bool endPending_ = false;

    QLabel* statmessage_;
    QProgressBar* gaucommtime_;
    QLabel* label1_;
    QLabel* imRed_;
    QLabel* imGreen_;
    QPushButton* btnCancel_;
    QWidget* pnlSoftName_;
    QLabel* lbSoftName_;
};

} // namespace diurna
