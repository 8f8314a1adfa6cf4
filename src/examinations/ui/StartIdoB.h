#pragma once

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QTimer;

namespace diurna {

class StepBox;
struct Session;

// The start-time dialog of the protocol set-up: the start moves by a day, an hour or a minute,
// and never lies less than four minutes ahead of the computer's clock (checked after every step
// and once a minute).
class StartIdoB : public QDialog {
    Q_OBJECT

  public:
    // `now` gives the computer's wall clock.
    StartIdoB(Session& session, std::function<QDateTime()> now, QWidget* parent = nullptr);

    // The start chosen from `start` on, or nothing when cancelled.
    std::optional<QDateTime> choose(const QDateTime& start);

    const QDateTime& start() const { return start_; }
    StepBox* dayBox() const { return eD_; }
    StepBox* hourBox() const { return eH_; }
    StepBox* minuteBox() const { return eMin_; }
    // The once-a-minute check.
    void recheck();

  private:
    void move(qint64 seconds);
    void show(const QDateTime& start);

    Session& session_;
    std::function<QDateTime()> now_;
    QDateTime start_;
    QTimer* timer_;
    QLineEdit* eStartIdo_;
    StepBox* eD_;
    StepBox* eH_;
    StepBox* eMin_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

} // namespace diurna
