#pragma once

#include <QAbstractSpinBox>

namespace diurna {

// An up-down field whose steps the dialog interprets (a day, an hour, a minute of a date-time):
// the arrows, the Up and Down keys and the wheel step it; it shows what the dialog gives it and
// takes no typing.
class StepBox : public QAbstractSpinBox {
    Q_OBJECT

  public:
    explicit StepBox(QWidget* parent = nullptr);

    void setValueText(const QString& text);
    void stepBy(int steps) override;

  signals:
    void stepped(int steps);

  protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

} // namespace diurna
