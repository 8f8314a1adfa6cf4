#pragma once

#include "analysis/DayNightSwitches.h"
#include "analysis/ui/ViewerHooks.h"

#include <QDialog>
#include <array>
#include <optional>

class QLineEdit;
class QPushButton;

namespace diurna {

class TDMVesp;
struct Session;

// The day/night dialog: the examination's six awake and asleep starts, of which the first stays;
// each other one moves with the time editor, at least an hour from its neighbours. OK hands the
// switches back for applying; Cancel leaves the stored ones.
class TNapsz : public QDialog {
    Q_OBJECT

  public:
    TNapsz(Session& session, const TDMVesp& dataModule,
           std::function<std::optional<double>(const TimeEditRequest&)> editTime,
           QWidget* parent = nullptr);

    // Reads the switches again (every opening does); false, after a message, when the
    // examination's day periods are incomplete.
    bool begin(int vizsAz);
    // begin() and the modal dialog: the edited switches after OK.
    std::optional<DayNightSwitches> choose(int vizsAz);

    const DayNightSwitches& switches() const { return switches_; }

  private:
    void editSwitch(int k);
    void showTimes();

    Session& session_;
    const TDMVesp& data_;
    std::function<std::optional<double>(const TimeEditRequest&)> editTime_;
    DayNightSwitches switches_;
    std::array<QLineEdit*, kSwitchCount> times_{};
    std::array<QPushButton*, kSwitchCount> buttons_{};
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
};

} // namespace diurna
