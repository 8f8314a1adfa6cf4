#include "examinations/ui/StepBox.h"

#include <QLineEdit>

namespace diurna {

StepBox::StepBox(QWidget* parent) : QAbstractSpinBox(parent) {
    setReadOnly(false);
    lineEdit()->setReadOnly(true);
    setAlignment(Qt::AlignRight);
    setButtonSymbols(UpDownArrows);
    setAccelerated(true);
}

void StepBox::setValueText(const QString& text) {
    lineEdit()->setText(text);
}

void StepBox::stepBy(int steps) {
    emit stepped(steps);
}

} // namespace diurna
