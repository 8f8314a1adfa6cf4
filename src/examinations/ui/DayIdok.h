#pragma once

#include "device/records/DayTime.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace diurna {

class StepBox;
struct Session;

// The time-of-day dialog of the protocol set-up: an hour that stops at 0 and 23, a minute that
// runs round and carries into the hour, and the time as "hh:mm".
class DayIdok : public QDialog {
    Q_OBJECT

  public:
    explicit DayIdok(Session& session, QWidget* parent = nullptr);

    // Shows the dialog with `caption`, its field labelled `fieldLabel`, on `time` (00:00 when
    // there is none); the time chosen, or nothing when cancelled.
    std::optional<DayTime> choose(const QString& caption, const QString& fieldLabel,
                                  std::optional<DayTime> time);

    DayTime time() const { return time_; }
    StepBox* hourBox() const { return udHour_; }
    StepBox* minuteBox() const { return udMin_; }

  private:
    void show(DayTime time);

    Session& session_;
    DayTime time_;
    QLabel* lblIdo_;
    QLineEdit* eIdo_;
    StepBox* udHour_;
    StepBox* udMin_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

} // namespace diurna
