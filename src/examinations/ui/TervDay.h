#pragma once

#include "device/ui/TransferPorts.h"
#include "examinations/ExaminationNumbering.h"
#include "examinations/Preset.h"
#include "examinations/ProtocolEntry.h"

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace diurna {

class DayIdok;
class ProtocolNumberBox;
class ReservationLocks;
class StartIdoB;
class TDMVesp;
class TervDayUj;
struct Session;

// An examination the Send has just programmed.
struct ProgrammedExamination {
    int vizsAz = -1;
    int vizsNev = 0;
};

// The protocol set-up window: the start (kept at least four minutes ahead, once a minute), the
// physician's presets, the patient's period times, the intervals and the length; Send programs
// the monitor for a new examination of the current patient through the transfer window.
class TervDay : public QDialog {
    Q_OBJECT

  public:
    TervDay(Session& session, TDMVesp& dataModule, ReservationLocks& locks,
            TransferPorts ports = TransferPorts::serial(), std::function<QDateTime()> now = nullptr,
            QWidget* parent = nullptr);
    ~TervDay() override;

    // Called once the Send has stored a new examination and the window has closed.
    void setProgrammedHook(std::function<void(const ProgrammedExamination&)> hook) {
        programmed_ = std::move(hook);
    }

    // Fills the window for the current physician and patient; false when either is not
    // selected (or is gone).
    bool begin();
    // begin() and the window, modally; without a patient or physician the message that says so.
    int showModal();

    // The once-a-minute check of the start.
    void ujIdoTimer();
    const QDateTime& start() const { return start_; }
    int examinationNumber() const { return numbering_.number; }

    DayIdok& timeDialog() const { return *dayIdok_; }
    StartIdoB& startDialog() const { return *startIdoB_; }
    TervDayUj& presetDialog() const { return *tervDayUj_; }

  protected:
    void done(int result) override;

  private:
    void buildControls();
    void showNumber();
    void showStart();
    void fillPresets(int selectPerAz);
    const Preset* selectedPreset() const;
    void applyPreset();
    void setSpecialFields(bool on);
    void chbSpecClick(bool checked);
    void chooseTime(QLineEdit* field, int captionNumber, const char* caption, bool end);
    void btnModositClick();
    void btnUjClick();
    void editSelectedPreset();
    void btnTorolClick();
    void btnLekuldClick();
    ProtocolEntry entry() const;
    QWidget* fieldOf(ProtocolField field) const;

    Session& session_;
    TDMVesp& data_;
    ReservationLocks& locks_;
    TransferPorts ports_;
    std::function<QDateTime()> now_;
    std::function<void(const ProgrammedExamination&)> programmed_;

    int vizsOrvAz_ = -1;
    int betegAz_ = -1;
    QDateTime start_;
    ExaminationNumbering numbering_;
    std::vector<Preset> presets_;
    // The special period's values as last entered, back when it is switched on again.
    QString lastSpecialStart_, lastSpecialEnd_, lastSpecialInterval_;

    QTimer* ujIdo_;
    DayIdok* dayIdok_;
    StartIdoB* startIdoB_;
    TervDayUj* tervDayUj_;
    QLineEdit* ePaci_;
    QLineEdit* eVizsNev_;
    QLineEdit* eStartIdo_;
    QPushButton* btnModosit_;
    QTreeWidget* lbPeriod_;
    QPushButton* btnUj_;
    QPushButton* btnEdit_;
    QPushButton* btnTorol_;
    QLineEdit* eAktKez_;
    QPushButton* btnAwake_;
    QLineEdit* ePaszKez_;
    QPushButton* btnSleep_;
    QCheckBox* chbSpec_;
    QLineEdit* eSpecKez_;
    QPushButton* btnSpec1_;
    QLineEdit* eSpecVeg_;
    QPushButton* btnSpec2_;
    ProtocolNumberBox* cbAkt_;
    ProtocolNumberBox* cbPasz_;
    ProtocolNumberBox* cbSpec_;
    ProtocolNumberBox* cbVisIdo_;
    QPushButton* btnLekuld_;
    QPushButton* btnMegse_;
};

} // namespace diurna
