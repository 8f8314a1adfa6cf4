/*
 * The main window of the program. The menu and ten picture buttons are built from kCommands and
 * all lead to runCommand. runCommand checks what must be selected first (a physician before the
 * patient list, a patient before Send, Receive and Examinations) and then calls the matching
 * CommandHooks function; an empty hook does nothing. The device letter of the current selection
 * decides the background picture, the caption and the connect prompt stored in the Session. The
 * data module's selection events refresh the caption. The start request either records an exchange
 * file for import at the first show or opens a host link. closing_ and notifyHost_ together decide
 * whether closeEvent tells the host before closed() is emitted.
 */
#include "app/gui/TVezpult.h"

#include "app/gui/BackgroundBackup.h"
#include "database/DataModule.h"
#include "database/SelectionEvents.h"
#include "database/backup/BackupSettings.h"
#include "frame/BrandPictures.h"
#include "frame/BuildConstants.h"
#include "frame/Caption.h"
#include "frame/DesktopLaunch.h"
#include "frame/HostLink.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"
#include "frame/ui/PictureButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

namespace diurna {
namespace {

// The client area: the brand's background picture stretched over it, shown when the current
// device is the "D" family.
class BackgroundPanel : public QWidget {
  public:
    BackgroundPanel(QImage picture, QWidget* parent)
        : QWidget(parent), picture_(std::move(picture)) {}
    void setPictureShown(bool shown) {
        shown_ = shown;
        update();
    }

  protected:
    // The picture is stretched to the whole client area without keeping its proportions. When it
    // is hidden or could not be loaded, the area is filled with a plain dark colour.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (shown_ && !picture_.isNull())
            painter.drawImage(rect(), picture_);
        else
            painter.fillRect(rect(), QColor(0x23, 0x3a, 0x3c));
    }

  private:
    QImage picture_;
    // Starts true; the constructor's refreshDeviceAndBackground sets it from the device letter
    // before the window is shown.
    bool shown_ = true;
};

// Each entry holds the language message numbers for a button's caption and tooltip, with the
// English texts that session_.text is given alongside them.
struct CommandLook {
    MainCommand command;
    const char* objectName; // the compact set's names
    int captionNumber;
    const char* caption;
    int tipNumber;
    const char* tip;
};

// buttons_ is filled in this order, and commandButton looks a button up by the command's integer
// value. So the entry at index i must hold the command whose value is i. The rectangles from
// commandButtonRects are matched to entries by the same index.
const CommandLook kCommands[kMainCommandCount] = {
    {MainCommand::Physicians, "btnDoki2", 11, "Physician", 15, "Select physicians"},
    {MainCommand::Patients, "btnBet2", 12, "Patient", 16, "Select patients"},
    {MainCommand::SendProtocol, "btnProg2", 244, "Send", 244, "Send"},
    {MainCommand::Receive, "btnRec2", 245, "Receive", 245, "Receive"},
    {MainCommand::Examinations, "btnMeas2", 180, "Examinations", 180, "Examinations"},
    {MainCommand::Help, "btnHelp2", 21, "Help", 21, "Help"},
    {MainCommand::Settings, "btnSet2", 181, "Settings", 181, "Settings"},
    {MainCommand::About, "btnAb2", 23, "About", 23, "About"},
    {MainCommand::DateTime, "btnTime2", 24, "Date/Time", 24, "Date/Time"},
    {MainCommand::Exit, "btnExit2", 25, "Exit", 25, "Exit"},
};

// Gives an empty caption part when no name was found for the id.
QString personCaption(const std::optional<PersonName>& name) {
    return name ? captionName(name->familyName, name->firstName) : QString();
}

} // namespace

// CustomizeWindowHint with only title, minimize and close hints leaves the window without a
// maximize button.
TVezpult::TVezpult(Session& session, TDMVesp& dataModule, CommandHooks hooks,
                   const StartRequest& start, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      session_(session), data_(dataModule), hooks_(std::move(hooks)),
      background_(new BackgroundPanel(brandPicture(session.settings.values().brandIndex), this)) {
    setObjectName(QStringLiteral("TVezpult"));
    setWindowIcon(QIcon(QPixmap::fromImage(programIcon())));
    const QScreen* screen = QApplication::primaryScreen();
    // The scale depends on the primary screen's width; 1024 is used when there is no screen.
    const double scale = mainWindowScale(screen ? screen->geometry().width() : 1024);
    setCentralWidget(background_);
    background_->setFixedSize(kMainClientSize * scale);
    buildMenu();
    buildButtons(scale);
    // With a fixed client size and this constraint, the window cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    const QString brand = session.settings.values().brandCode;
    if (brand == QLatin1String("NOVA")) {
        auto* abpm = new QLabel(QStringLiteral("ABPM "), background_);
        QFont font = abpm->font();
        font.setPixelSize(32);
        font.setBold(true);
        font.setItalic(true);
        abpm->setFont(font);
        abpm->setStyleSheet(QStringLiteral("color: white"));
        abpm->adjustSize();
        // Centred horizontally, with its top at the vertical middle. For example, on a 600-wide
        // background a 100-wide label lands at x=250.
        abpm->move(background_->width() / 2 - abpm->width() / 2, background_->height() / 2);
    } else if (brand == QLatin1String("ZENT")) {
        auto* server = new QLabel(QStringLiteral("Server application"), background_);
        QFont font = server->font();
        font.setBold(true);
        server->setFont(font);
        server->adjustSize();
        server->move(4, 4);
    }

    setProgramWideTexts();
    // Needs the buttons built first, because it sets tooltips through commandButton.
    refreshDeviceAndBackground();
    connect(&data_.events(), &SelectionEvents::physicianChanged, this, &TVezpult::physicianChanged);
    connect(&data_.events(), &SelectionEvents::patientChanged, this, &TVezpult::patientChanged);

    switch (start.kind) {
    case StartRequest::Kind::ExchangeFile:
        // The command line is stored in [IMPORT] StartFile, where importStartFile reads it. If
        // writing fails, the error is shown, but the import is still queued for the first show.
        if (auto written = session_.settings.write(QStringLiteral("IMPORT"),
                                                   QStringLiteral("StartFile"), start.joined);
            !written)
            dialogs().error(written.error());
        importAtFirstShow_ = true;
        break;
    case StartRequest::Kind::Host:
        host_ = new HostLink(*start.hostNumber, this);
        connect(host_, &HostLink::takeOverRequested, this, &TVezpult::hostTakesOver);
        connect(host_, &HostLink::closeRequested, this, &TVezpult::hostCloses);
        // The device and background refresh is repeated at the first show, once the host has been
        // told the window exists.
        refreshAtFirstShow_ = true;
        break;
    case StartRequest::Kind::Nothing:
    case StartRequest::Kind::Unusable:
        break;
    }
    if (screen)
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

TVezpult::~TVezpult() = default;

void TVezpult::buildMenu() {
    auto action = [this](QMenu* menu, const char* name, int number, const char* english,
                         std::function<void()> handler) {
        // Every menu caption comes from the language texts, falling back to the English given
        // here.
        QAction* item = menu->addAction(session_.text(number, english));
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this, std::move(handler));
    };
    QMenuBar* bar = menuBar();
    QMenu* program = bar->addMenu(session_.text(297, "Program"));
    action(program, "mnuSetup", 157, "Setup", [this] { runCommand(MainCommand::Settings); });
    // The settings hook gets 1 here, where the Settings command passes 0.
    action(program, "mnuEmail", 499, "Email settings", [this] {
        if (hooks_.settings)
            hooks_.settings(1);
    });
    action(program, "mnuBackup", 1134, "Backup now...", [this] { backupNow(); });
    action(program, "mnuRestore", 1135, "Restore...", [this] { restoreFromBackup(); });
    program->addSeparator();
    action(program, "mnuExit", 25, "Exit", [this] {
        // AtOnce is not ByWindow, so closeEvent tells the host only if notifyHost_ was already
        // set. The Exit button, which sets notifyHost_, does tell the host.
        closing_ = Closing::AtOnce;
        close();
    });
    QMenu* physicians = bar->addMenu(session_.text(11, "Physicians"));
    action(physicians, "mnuSelectPhysician", 15, "Select physicians",
           [this] { runCommand(MainCommand::Physicians); });
    action(physicians, "mnuNewPhysician", 60, "New physician",
           [this] { run(hooks_.newPhysician); });
    action(physicians, "mnuEditPhysician", 78, "Edit physician",
           [this] { run(hooks_.editPhysician); });
    QMenu* patients = bar->addMenu(session_.text(12, "Patients"));
    action(patients, "mnuSelectPatient", 16, "Select patients",
           [this] { runCommand(MainCommand::Patients); });
    action(patients, "mnuNewPatient", 60, "New patient", [this] { run(hooks_.newPatient); });
    action(patients, "mnuEditPatient", 78, "Edit patient", [this] { run(hooks_.editPatient); });
    QMenu* protocol = bar->addMenu(session_.text(194, "Protocol"));
    action(protocol, "mnuSend", 244, "Send", [this] { runCommand(MainCommand::SendProtocol); });
    action(protocol, "mnuReceive", 245, "Receive", [this] { runCommand(MainCommand::Receive); });
    QMenu* help = bar->addMenu(QStringLiteral("?"));
    action(help, "mnuHelp", 21, "Help", [this] { runCommand(MainCommand::Help); });
    action(help, "mnuDateTime", 24, "Date/Time", [this] { runCommand(MainCommand::DateTime); });
    action(help, "mnuAbout", 23, "About", [this] { runCommand(MainCommand::About); });
    // Mnemonics are assigned after all captions exist, so every menu title is taken into account.
    assignMenuMnemonics(bar);
}

void TVezpult::buildButtons(double scale) {
    const QVector<QRect> places = commandButtonRects(session_.settings.values().brandCode);
    for (int i = 0; i < kMainCommandCount; ++i) {
        const CommandLook& look = kCommands[i];
        auto* button = new PictureButton(
            look.command, session_.text(look.captionNumber, look.caption), background_);
        button->setObjectName(QLatin1String(look.objectName));
        button->setToolTip(session_.text(look.tipNumber, look.tip));
        button->setToolTipDuration(build::kHintHidePause);
        const QRect& place = places[i];
        // Design positions and sizes are multiplied by the scale. For example, (100,40) at scale
        // 1.5 becomes (150,60).
        button->setGeometry(QRect(QPoint(qRound(place.x() * scale), qRound(place.y() * scale)),
                                  place.size() * scale));
        connect(button, &QAbstractButton::clicked, this,
                [this, command = look.command] { runCommand(command); });
        buttons_.append(button);
    }
}

PictureButton* TVezpult::commandButton(MainCommand command) const {
    return buttons_[static_cast<int>(command)];
}

void TVezpult::setProgramWideTexts() {
    // Session-wide date and time formats come from the language, with the English patterns as
    // defaults.
    session_.dateFormat = session_.text(236, "dd/MM/yyyy");
    session_.dateTimeFormat = session_.text(237, "dd/MM/yyyy HH:mm");
    session_.timeFormat = session_.text(238, "HH:mm");
}

void TVezpult::readDeviceLetter() {
    const QString letter = data_.selection().muszTipus;
    // Only the first character of the device type counts; an empty type gives a null character.
    // The connect prompt changes only for D, M and P; any other letter keeps the previous prompt.
    session_.deviceLetter = letter.isEmpty() ? QChar() : letter.front();
    if (session_.deviceLetter == QLatin1Char('D'))
        session_.connectPrompt = session_.text(186, "Connect the monitor to the computer");
    else if (session_.deviceLetter == QLatin1Char('M'))
        session_.connectPrompt = QStringLiteral("Connect Mirandel device");
    else if (session_.deviceLetter == QLatin1Char('P'))
        session_.connectPrompt = session_.text(187, "Connect the P-type device to the computer");
}

void TVezpult::refreshDeviceAndBackground() {
    readDeviceLetter();
    const bool dFamily = session_.deviceLetter == QLatin1Char('D');
    static_cast<BackgroundPanel*>(background_)->setPictureShown(dFamily);
    // Only the D family sets the caption and tooltips here. For other families the caption is left
    // to refreshCaption.
    if (dFamily) {
        setWindowTitle(session_.software());
        commandButton(MainCommand::SendProtocol)->setToolTip(session_.text(244, "Send"));
        commandButton(MainCommand::Receive)->setToolTip(session_.text(245, "Receive"));
    }
}

void TVezpult::refreshCaption() {
    const CurrentSelection selection = data_.selection();
    // An id of -1 means nothing is selected, which gives an empty part in the caption.
    const QString physician = selection.vizsOrvAz == -1
                                  ? QString()
                                  : personCaption(data_.physicianName(selection.vizsOrvAz));
    const QString patient =
        selection.betegAz == -1 ? QString() : personCaption(data_.patientName(selection.betegAz));
    setWindowTitle(composeCaption(session_.software(), physician, patient));
}

void TVezpult::physicianChanged() {
    refreshDeviceAndBackground();
    // A new physician means no patient is selected.
    CurrentSelection selection = data_.selection();
    // The cleared patient is posted back to the data module before the caption is rebuilt, so the
    // caption shows no patient.
    selection.betegAz = -1;
    data_.postSelection(selection);
    refreshCaption();
}

void TVezpult::patientChanged() {
    refreshDeviceAndBackground();
    refreshCaption();
}

void TVezpult::startDailyBackup(const QDate& today) {
    // The backup object is created at the first backup and reused afterwards, for both daily and
    // on-demand runs.
    if (!backup_)
        backup_ = new BackgroundBackup(session_, this);
    backup_->startIfDue(today);
}

void TVezpult::backupNow() {
    if (!backup_)
        backup_ = new BackgroundBackup(session_, this);
    backup_->startNow();
}

void TVezpult::restoreFromBackup() {
    const QString archive =
        dialogs().openFile(session_.text(1137, "Choose the backup to restore"),
                           BackupSettings::from(session_.settings.configuration()).folder,
                           session_.text(1138, "Backups of the data (*.dbk)"));
    // An empty name means the file dialog was cancelled.
    if (archive.isEmpty())
        return;
    if (!dialogs().askYesNo(session_
                                .text(1136,
                                      "Restore the data from %1? The data in use now is kept as a "
                                      "dated copy; the program closes and starts again.")
                                .arg(QDir::toNativeSeparators(archive))))
        return;
    // Kept for restoreRequested. The closing then follows the same steps as the Exit command.
    restoreArchive_ = archive;
    notifyHost_ = true;
    data_.postSelection(data_.selection());
    closing_ = Closing::ByExitCommand;
    close();
}

void TVezpult::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show does any work; later shows, for example after minimizing, only reach the
    // base class.
    if (firstShowDone_)
        return;
    firstShowDone_ = true;
    if (host_) {
        // The host receives the window's native id.
        host_->sendShown(static_cast<quint64>(winId()));
        if (refreshAtFirstShow_) {
            refreshDeviceAndBackground();
            refreshAtFirstShow_ = false;
        }
    }
    refreshCaption();
    if (importAtFirstShow_) {
        importAtFirstShow_ = false;
        // Queued so the import starts from the event loop once the show event has finished.
        QMetaObject::invokeMethod(this, &TVezpult::importStartFile, Qt::QueuedConnection);
    }
    emit firstShown();
}

void TVezpult::closeEvent(QCloseEvent* event) {
    // The window's own close box is a close request with parameter 0: the host is told.
    if (closing_ == Closing::ByWindow)
        notifyHost_ = true;
    if (host_ && notifyHost_)
        host_->sendClose();
    // The close is always accepted.
    event->accept();
    emit closed();
}

void TVezpult::keyPressEvent(QKeyEvent* event) {
    // The command buttons leave typed characters and Delete alone, so every key typed in the
    // window arrives here once, whichever control has the focus.
    if (event->key() == Qt::Key_Delete)
        hidden_.clear();
    else
        for (QChar c : event->text())
            if (auto command = hidden_.type(c))
                typed(*command);
    QMainWindow::keyPressEvent(event);
}

void TVezpult::typed(const QString& command) {
    if (command == QLatin1String("#kolb#")) {
        if (auto opened = openInTextEditor(session_.home.initTin()); !opened)
            dialogs().error(opened.error());
    } else if (command == QLatin1String("#plumage#")) {
        dialogs().inform(session_.text(171, "Version") + QLatin1Char(' ') +
                         versionInfo().fileVersion);
    }
}

bool TVezpult::physicianSelected() const {
    return data_.selection().vizsOrvAz != -1;
}

bool TVezpult::patientSelected() const {
    return data_.selection().betegAz != -1;
}

void TVezpult::run(const std::function<void()>& hook) const {
    // A command whose window has not been built yet does nothing.
    if (hook)
        hook();
}

void TVezpult::runCommand(MainCommand command) {
    const bool dFamily = session_.deviceLetter == QLatin1Char('D');
    switch (command) {
    case MainCommand::Physicians:
        if (hooks_.physicianList)
            hooks_.physicianList(2);
        break;
    case MainCommand::Patients:
        // The patient list needs a physician, and Send, Receive and Examinations need a patient;
        // otherwise a message is shown and nothing runs.
        if (!physicianSelected()) {
            dialogs().inform(session_.text(170, "No doctor"));
            return;
        }
        if (hooks_.patientList)
            hooks_.patientList(1);
        break;
    case MainCommand::SendProtocol:
        // The device letter is read again before Send, so protocol setup depends on the current
        // selection. For devices other than D, Send does nothing after the patient check.
        readDeviceLetter();
        if (!patientSelected()) {
            dialogs().inform(session_.text(169, "No patient"));
            return;
        }
        if (session_.deviceLetter == QLatin1Char('D'))
            run(hooks_.protocolSetup);
        break;
    case MainCommand::Receive:
        if (!patientSelected()) {
            dialogs().inform(session_.text(169, "No patient"));
            return;
        }
        run(hooks_.receive);
        break;
    case MainCommand::Examinations:
        if (!patientSelected()) {
            dialogs().inform(session_.text(169, "No patient"));
            return;
        }
        // This uses the letter read before the switch, not a fresh one as Send does.
        if (dFamily)
            run(hooks_.examinationList);
        break;
    case MainCommand::Help:
        if (auto opened = openWithDesktop(session_.home.filePath(session_.helpPage)); !opened)
            dialogs().error(opened.error());
        break;
    case MainCommand::Settings:
        if (hooks_.settings)
            hooks_.settings(0);
        break;
    case MainCommand::About:
        dialogs().about();
        // Every command button is shown again once the about box has been dealt with.
        for (PictureButton* button : buttons_)
            button->show();
        break;
    case MainCommand::DateTime:
        if (!startDateTimeSettings(session_.settings.values().dateTimeCommand))
            dialogs().error(QStringLiteral("Hiba"));
        break;
    case MainCommand::Exit:
        // Unlike Program > Exit, this sets notifyHost_, so closeEvent tells the host.
        notifyHost_ = true;
        data_.postSelection(data_.selection());
        closing_ = Closing::ByExitCommand;
        close();
        break;
    }
}

void TVezpult::importStartFile() {
    const QString startFile = session_.settings.configuration().text(QStringLiteral("IMPORT"),
                                                                     QStringLiteral("StartFile"));
    // Nothing happens when no start file is recorded.
    if (startFile.isEmpty())
        return;
    if (hooks_.importStartFile)
        hooks_.importStartFile(startFile);
}

void TVezpult::takeHandOff() {
    // The examination viewer is closed, the window brought to the front, and then the recorded
    // file is imported.
    if (hooks_.closeExaminationViewer)
        hooks_.closeExaminationViewer();
    showNormal();
    raise();
    activateWindow();
    importStartFile();
}

void TVezpult::endAfterImport() {
    endForNextStart(true);
}

void TVezpult::endForNextStart(bool tellUser) {
    notifyHost_ = true;
    if (tellUser)
        dialogs().inform(session_.text(158, "The program will now close. Please start it again."));
    closing_ = Closing::ByExitCommand;
    // Queued so the window closes from the event loop after the current handler has returned.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TVezpult::hostTakesOver() {
    showNormal();
    raise();
    activateWindow();
    // The current selection is posted again, and the device, background and caption are refreshed
    // as after a patient change.
    data_.postSelection(data_.selection());
    patientChanged();
}

void TVezpult::hostCloses(int parameter) {
    // Parameter 2 closes without telling the host. Any other value tells the host; for example, 1
    // sets notifyHost_, so closeEvent calls sendClose.
    notifyHost_ = parameter != 2;
    closing_ = parameter == 2 ? Closing::ByHostSilently : Closing::AtOnce;
    close();
}

} // namespace diurna
