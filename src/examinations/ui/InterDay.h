#pragma once

#include <QDateTime>
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace diurna {

class StepBox;
struct Session;

// The period-boundary dialog ("Time segment set up"): moves one date-time by hours and minutes,
// never beyond the bounds the caller gives. Used wherever a boundary between an awake and an
// asleep period is set.
class InterDay : public QDialog {
    Q_OBJECT

  public:
    // Which period the boundary ends; it names the field ("Awake until", "Asleep until").
    enum class Ending { Awake, Asleep };

    explicit InterDay(Session& session, QWidget* parent = nullptr);

    // The boundary chosen, starting at `value`, within [lower, upper] (wall clock); nothing when
    // cancelled.
    std::optional<QDateTime> choose(const QDateTime& value, const QDateTime& lower,
                                    const QDateTime& upper, Ending ending);
    // The same with the field named by the caller (the examination viewer's segment start and
    // end, the day/night dialog's period starts).
    std::optional<QDateTime> choose(const QDateTime& value, const QDateTime& lower,
                                    const QDateTime& upper, const QString& label);

    const QDateTime& value() const { return value_; }
    StepBox* hourBox() const { return eH_; }
    StepBox* minuteBox() const { return eMin_; }

  private:
    void move(qint64 minutes);
    void show(const QDateTime& value);

    Session& session_;
    QDateTime value_, lower_, upper_;
    QLabel* lblIdo_;
    QLineEdit* eIdo_;
    StepBox* eH_;
    StepBox* eMin_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

} // namespace diurna
