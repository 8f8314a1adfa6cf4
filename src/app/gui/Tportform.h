#pragma once

#include "device/ui/TransferPorts.h"
#include "frame/HiddenCommandBuffer.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace diurna {

class IdentityWindow;
class TDMVesp;
struct Session;

// The settings window: the current patient's monitor settings, the device model and port, the
// language, the guideline, the backups, the imports and the transfer of the settings to the
// monitor on its set-up page; how letters leave the program on its e-mail page. Created once and
// reused; every opening reads the configuration and the patient afresh.
class Tportform : public QDialog {
    Q_OBJECT

  public:
    struct Hooks {
        // Sender data: the user identity window (OK and Cancel).
        std::function<void()> identity;
        // The program ends so that the next start takes up a new language or an import:
        // `tellUser` shows message 158 first (the import of older data has shown it already).
        std::function<void(bool tellUser)> endRun;
    };

    Tportform(Session& session, TDMVesp& dataModule, Hooks hooks,
              TransferPorts ports = TransferPorts::serial(), QWidget* parent = nullptr);
    ~Tportform() override;

    // Modal, on page 0 (set-up) or 1 (e-mail).
    void open(int page);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildSetupPage();
    QWidget* buildEmailPage();
    void load();
    void loadPatient();
    void updateModelControls();
    void updateMailControls();
    // The corrections of a field that is being left; false when it was emptied and keeps the
    // focus.
    bool correctField(QLineEdit* field);
    bool correctAllFields();
    void btnOKClick();
    void btnTransferClick();
    void btnImportClick();
    void btnLegacyClick();
    void chooseBackupFolder();
    bool storePatient();
    bool storeConfiguration();

    Session& session_;
    TDMVesp& data_;
    Hooks hooks_;
    TransferPorts ports_;
    HiddenCommandBuffer hidden_;
    QString languageAtOpening_;
    bool multiplierUnlocked_ = false;
    bool imported_ = false;
    bool endRun_ = false;
    bool dailyAtOpening_ = true;

    QTabWidget* pages_ = nullptr;
    QGroupBox* pressureGroup_ = nullptr;
    QRadioButton* rbPrevious_ = nullptr;
    QRadioButton* rbFixed_ = nullptr;
    QLineEdit* txtPressure_ = nullptr;
    QComboBox* cbCuff_ = nullptr;
    QCheckBox* chRepeat_ = nullptr;
    QLineEdit* txtLimit_ = nullptr;
    QCheckBox* chInflationTest_ = nullptr;
    QLineEdit* txtMultiplier_ = nullptr;
    QCheckBox* chDateTime_ = nullptr;
    QComboBox* cbModel_ = nullptr;
    QComboBox* cbPort_ = nullptr;
    QComboBox* cbLanguage_ = nullptr;
    QComboBox* cbGuideline_ = nullptr;
    QLineEdit* txtBackupFolder_ = nullptr;
    QCheckBox* chDaily_ = nullptr;
    QSpinBox* spKeep_ = nullptr;
    QPushButton* btnTransfer_ = nullptr;
    QButtonGroup* rgEmail_ = nullptr;
    QWidget* smtpFields_ = nullptr;
    QLineEdit* txtSmtp_ = nullptr;
    QSpinBox* spSmtpPort_ = nullptr;
    QComboBox* cbSecurity_ = nullptr;
    QLineEdit* txtSmtpUser_ = nullptr;
    QLineEdit* txtSmtpPass_ = nullptr;
    QPushButton* btnOK_ = nullptr;
};

} // namespace diurna
