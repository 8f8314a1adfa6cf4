/*
 * Runs one device transfer inside a modal dialog, with the port work on a worker thread. exec()
 * resets the state and marks a start as pending, showEvent() queues start(), and start() launches
 * a QThread that runs runDeviceTransfer with copies of the search and the request. The transfer's
 * events reach the widget slots through QueuedLinkEvents, so they run on the user-interface
 * thread. The thread's end is queued to transferEnded(), which calls finish() unless a notice is
 * still open. Cancel, Esc and closing only raise the cancel flag while a transfer is pending or
 * running, so the dialog closes only through finish().
 */
#include "device/ui/TVS_IOForm.h"

#include "device/DeviceTransfer.h"
#include "device/ui/QueuedLinkEvents.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <algorithm>

namespace diurna {
namespace {

constexpr int kWidth = 406;
constexpr int kHeight = 123;
// Side of the lamp picture and of both lamp labels, which sit on the same spot.
constexpr int kLampSize = 14;
// The Cancel button's place: its right edge and its least width; a longer caption widens it to
// the left rather than being cut.
constexpr int kCancelRight = 398;
constexpr int kCancelWidth = 80;
// The warning of a block-family header of another protocol version; the download goes on.
const QString kIncorrectVersion = QStringLiteral("IncorrectPVersion");

// The pixel size keeps the text in scale with the fixed geometry whatever the screen's DPI;
// children inherit it from the dialog.
QFont windowFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    return font;
}

// The half-pixel inset keeps the 1-pixel outline inside the picture, and the transparent fill lets
// the background show at the corners.
QPixmap lamp(const QColor& colour) {
    QPixmap picture(kLampSize, kLampSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(160));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0.5, 0.5, kLampSize - 1, kLampSize - 1));
    return picture;
}

} // namespace

// Every widget is parented to the dialog; lbSoftName_ is created inside pnlSoftName_, which works
// because pnlSoftName_ is declared, and so built, before it.
TVS_IOForm::TVS_IOForm(Session& session, TransferPorts ports, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      session_(session), ports_(std::move(ports)), events_(new QueuedLinkEvents(this)),
      statmessage_(new QLabel(this)), gaucommtime_(new QProgressBar(this)),
      label1_(new QLabel(this)), imRed_(new QLabel(this)), imGreen_(new QLabel(this)),
      btnCancel_(new QPushButton(this)), pnlSoftName_(new QWidget(this)),
      lbSoftName_(new QLabel(pnlSoftName_)) {
    setObjectName(QStringLiteral("VS_IOForm"));
    setModal(true);
    setFont(windowFont());
    setFixedSize(kWidth, kHeight);
    buildControls();

    // The events are emitted on the transfer thread, and queued connections make each slot run on
    // this window's thread, where widgets may be touched; 532 and 533 are the text numbers of the
    // two port states.
    const auto queued = Qt::QueuedConnection;
    connect(
        events_, &QueuedLinkEvents::portTried, this,
        [this](int number, const QString& path) { showPort(number, path, 532, false); }, queued);
    connect(
        events_, &QueuedLinkEvents::portOpen, this,
        [this](int number, const QString& path) { showPort(number, path, 533, true); }, queued);
    connect(events_, &QueuedLinkEvents::monitorAnswered, this, &TVS_IOForm::showConnected, queued);
    connect(events_, &QueuedLinkEvents::dataTransferStarted, this, &TVS_IOForm::showDataTransfer,
            queued);
    connect(events_, &QueuedLinkEvents::progressed, this, &TVS_IOForm::showProgress, queued);
    connect(events_, &QueuedLinkEvents::systemErrorOccurred, this, &TVS_IOForm::notify, queued);
    connect(
        events_, &QueuedLinkEvents::beepWanted, this, [] { QApplication::beep(); }, queued);
    connect(
        events_, &QueuedLinkEvents::incorrectVersion, this, [this] { notify(kIncorrectVersion); },
        queued);
    // The button calls cancel() rather than reject(), so it only raises the flag and the window
    // stays open until finish().
    connect(btnCancel_, &QPushButton::clicked, this, &TVS_IOForm::cancel);
    // Stays Rejected unless finish() sees a successful transfer.
    setResult(Rejected);
}

// The thread's lambda uses cancel_, result_, events_ and ports_, so it must have returned before
// these members go.
TVS_IOForm::~TVS_IOForm() {
    if (worker_) {
        cancel_.raise();
        worker_->wait();
        delete worker_;
    }
}

void TVS_IOForm::buildControls() {
    statmessage_->setObjectName(QStringLiteral("statmessage"));
    statmessage_->setGeometry(6, 6, 393, 25);

    gaucommtime_->setObjectName(QStringLiteral("Gaucommtime"));
    gaucommtime_->setGeometry(6, 36, 393, 18);
    gaucommtime_->setTextVisible(false);
    gaucommtime_->hide();

    imRed_->setObjectName(QStringLiteral("imRed"));
    imGreen_->setObjectName(QStringLiteral("imGreen"));
    // Both lamps share one place and start hidden; showPort() shows one of them at a time.
    for (QLabel* image : {imRed_, imGreen_}) {
        image->setGeometry(8, 64, kLampSize, kLampSize);
        image->hide();
    }
    imRed_->setPixmap(lamp(QColor(220, 40, 40)));
    imGreen_->setPixmap(lamp(QColor(40, 180, 60)));

    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(30, 61, 280, 20);
    label1_->clear();

    btnCancel_->setObjectName(QStringLiteral("BtnCancel"));
    showCancelCaption();
    btnCancel_->setAutoDefault(false);

    pnlSoftName_->setObjectName(QStringLiteral("pnlSoftName"));
    lbSoftName_->setObjectName(QStringLiteral("lbSoftName"));
    lbSoftName_->setText(session_.settings.values().brand.softwareName);
    lbSoftName_->adjustSize();
    lbSoftName_->move(10, 4);
    // The panel is 20 pixels wider than the label, which sits 10 pixels in.
    pnlSoftName_->setGeometry(6, 90, lbSoftName_->width() + 20, 25);
}

void TVS_IOForm::showCancelCaption() {
    btnCancel_->setText(session_.text(14, "Cancel"));
    // The right edge stays at 398: a hint of 95 gives width 95 at x 303, and a hint of 60 gives
    // width 80 at x 318.
    const int width = std::max(kCancelWidth, btnCancel_->sizeHint().width());
    btnCancel_->setGeometry(kCancelRight - width, 88, width, 27);
}

// setMode comes first because setRequest keeps the mode already set; the result is copied out
// before the window is destroyed.
TransferResult TVS_IOForm::run(Session& session, const TransferRequest& request, QWidget* parent,
                               TransferPorts ports) {
    TVS_IOForm window(session, std::move(ports), parent);
    window.setMode(request.mode);
    window.setRequest(request);
    window.exec();
    return window.result();
}

void TVS_IOForm::setMode(TransferMode mode) {
    request_.mode = mode;
    showCancelCaption();
}

void TVS_IOForm::setRequest(const TransferRequest& request) {
    // The request's own mode is ignored; the mode from setMode() is kept.
    const TransferMode mode = request_.mode;
    request_ = request;
    request_.mode = mode;
}

bool TVS_IOForm::operationSucceeded() const {
    // Program is judged by the program outcome, any other mode by the download outcome, and only
    // when a monitor answered (family set).
    const DeviceOutcome own =
        request_.mode == TransferMode::Program ? result_.program.outcome : result_.download.outcome;
    return result_.family && own == DeviceOutcome::Done;
}

int TVS_IOForm::exec() {
    // A second exec() while a thread still runs is refused without showing the window.
    if (worker_)
        return Rejected;
    // A Cancel pressed from here on counts for this transfer.
    result_ = TransferResult{};
    cancel_.clear();
    cancelled_ = false;
    ok_ = false;
    notices_.clear();
    gaucommtime_->hide();
    gaucommtime_->reset();
    label1_->clear();
    imRed_->hide();
    imGreen_->hide();
    // Makes the next showEvent() queue start().
    startPending_ = true;
    return QDialog::exec();
}

void TVS_IOForm::showEvent(QShowEvent* event) {
    // Any device type other than VS1 is titled VS2.
    const bool vs1 = session_.settings.values().device.deviceType == kDeviceTypeVs1;
    setWindowTitle(session_.text(182, "Data transfer") +
                   (vs1 ? QStringLiteral(" (VS1)") : QStringLiteral(" (VS2)")));
    QDialog::showEvent(event);
    // startQueued_ keeps a second show event from queuing a second start() before the first one
    // has run.
    if (startPending_ && !startQueued_) {
        startQueued_ = true;
        // Once the window is on the screen.
        QMetaObject::invokeMethod(this, &TVS_IOForm::start, Qt::QueuedConnection);
    }
}

void TVS_IOForm::start() {
    // Until here a Cancel or Esc waits for the transfer to begin; it began already cancelled:
    // no port is opened.
    startPending_ = false;
    startQueued_ = false;
    if (cancelled_) {
        finish();
        return;
    }
    statmessage_->setText(session_.text(319, "Please wait..."));
    // Centres the window on the primary screen's available area; with no screen it stays where it
    // was put.
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // rememberPort is called on the transfer thread, so it only posts the write to this thread.
    PortSearch search = PortSearch::fromSettings(session_.settings, {});
    // The settings belong to this thread: a port found by the search is written here.
    search.rememberPort = [this](int port) {
        QMetaObject::invokeMethod(
            this, [this, port] { rememberPort(port); }, Qt::QueuedConnection);
    };
    // The lambda copies search and request, so later changes to request_ do not reach the running
    // transfer; result_ is written there and read only after the thread has finished.
    worker_ = QThread::create([this, search, request = request_] {
        result_ =
            runDeviceTransfer(search, request, *ports_.opener, *ports_.clock, cancel_, *events_);
    });
    // Queued, so transferEnded() runs on this thread after the thread has finished.
    connect(worker_, &QThread::finished, this, &TVS_IOForm::transferEnded, Qt::QueuedConnection);
    worker_->start();
}

void TVS_IOForm::cancel() {
    // cancelled_ is read on this thread by start() and finish(); cancel_ is what the transfer
    // polls.
    cancelled_ = true;
    cancel_.raise();
}

void TVS_IOForm::reject() {
    // The window closes itself once the transfer has stopped.
    if (worker_ || startPending_) {
        cancel();
        return;
    }
    QDialog::reject();
}

void TVS_IOForm::closeEvent(QCloseEvent* event) {
    if (worker_ || startPending_) {
        cancel();
        // The close is refused while a transfer is pending or running; the window closes through
        // finish().
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TVS_IOForm::showPort(int number, const QString& path, int textNumber, bool open) {
    const QString english = open ? QStringLiteral("Connected") : QStringLiteral("Searching");
    // A port number above zero shows as "COM n", otherwise the device path: number 3 while open
    // gives the text for 533 (default "Connected") followed by ": COM 3".
    const QString port = number > 0 ? QStringLiteral(": COM ") + QString::number(number)
                                    : QStringLiteral(": ") + path;
    label1_->setText(session_.text(textNumber, english) + port);
    imRed_->setVisible(!open);
    imGreen_->setVisible(open);
}

// The signal's port number and answer kind are dropped; a prompt set on the session replaces text
// 186.
void TVS_IOForm::showConnected() {
    statmessage_->setText(session_.connectPrompt.isEmpty()
                              ? session_.text(186, "Connect the monitor to the computer")
                              : session_.connectPrompt);
}

void TVS_IOForm::showDataTransfer() {
    gaucommtime_->setRange(0, 0); // busy until the operation counts its steps
    gaucommtime_->show();
    statmessage_->setText(request_.mode == TransferMode::Program
                              ? session_.text(184, "Programming the monitor...")
                              : session_.text(185, "Downloading the measurements..."));
}

void TVS_IOForm::showProgress(int done, int total) {
    // A total of 0 still gives the range 0..1, so the bar does not fall back to busy; done 7 of
    // total 5 shows 5 of 5.
    gaucommtime_->setRange(0, std::max(total, 1));
    gaucommtime_->setValue(std::min(done, gaucommtime_->maximum()));
}

void TVS_IOForm::notify(const QString& text) {
    notices_ << text;
    showNotices();
}

void TVS_IOForm::showNotices() {
    // If a message box lets queued events run, a notice arriving then only joins the list, and
    // this loop shows it next.
    if (showingNotice_)
        return;
    showingNotice_ = true;
    while (!notices_.isEmpty())
        dialogs().message({notices_.takeFirst()}, MessageKind::Warning, DialogButton::Ok);
    showingNotice_ = false;
    // The transfer ended while a notice was open: it finishes now that all notices are answered.
    if (endPending_) {
        endPending_ = false;
        finish();
    }
}

void TVS_IOForm::rememberPort(int port) {
    // A failed write of the found port to DEVICE/COM becomes a notice.
    if (auto written =
            session_.settings.write(QStringLiteral("DEVICE"), QStringLiteral("COM"), port);
        !written)
        notify(written.error());
}

void TVS_IOForm::transferEnded() {
    // wait() makes sure the thread has returned before it is deleted; clearing worker_ lets
    // reject() and closeEvent() close the window again.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    // A notice still on the screen is answered first.
    if (showingNotice_) {
        endPending_ = true;
        return;
    }
    finish();
}

QString TVS_IOForm::reasonText() const {
    // Only these two outcomes get an extra line in the error box.
    switch (result_.outcome) {
    case DeviceOutcome::InterruptedProgramming:
        return session_.text(
            1160, "The monitor was interrupted while being programmed: program it again.");
    case DeviceOutcome::NoAnswer:
        return session_.text(
            1161, "The monitor stopped answering. Check its cable and battery, then try again.");
    default:
        return {};
    }
}

void TVS_IOForm::finish() {
    // A cancel counts as the outcome whatever the transfer returned.
    if (cancelled_)
        result_.outcome = DeviceOutcome::Cancelled;
    // Without a monitor there is no transfer to report on: the caller tells the user.
    if (result_.family) {
        showCancelCaption();
        ok_ = result_.succeeded();
        if (!ok_) {
            statmessage_->setText(session_.text(183, "The data transfer failed or was cancelled."));
            QStringList lines{statmessage_->text()};
            if (const QString why = reasonText(); !why.isEmpty())
                lines << why;
            dialogs().message(lines, MessageKind::Error, DialogButton::Ok);
        }
    }
    // Without a family ok_ keeps the false set by exec(), so the window closes as Rejected with no
    // message box.
    done(ok_ ? Accepted : Rejected);
}

} // namespace diurna
