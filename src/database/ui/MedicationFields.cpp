/*
 * Sets up the times-a-day and dose edits shared by the medication windows: object names, length
 * limits and a validator built from a caller-given character class. It also lays drug name, times
 * a day and dose out as the three rows of a new form layout, which the caller installs.
 */
#include "database/ui/MedicationFields.h"

#include "database/input/MedicationInputRules.h"
#include "database/ui/DesignText.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace diurna {

void prepareDoseFields(QLineEdit* timesADay, QLineEdit* dose, const QString& digitPattern) {
    timesADay->setObjectName(QStringLiteral("txtHanyszor"));
    // The pattern becomes `digitPattern{0,kTimesADayDigits}`, so an empty field is accepted while
    // typing. For example, with `\d` and a limit of 2, it accepts "", "3" and "12" but refuses
    // "123". The validator is parented to the edit, so it is deleted with it.
    timesADay->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("%1{0,%2}").arg(digitPattern).arg(kTimesADayDigits)),
        timesADay));
    timesADay->setMaxLength(kTimesADayDigits);
    timesADay->setMaximumWidth(60);
    dose->setObjectName(QStringLiteral("txtDozis"));
    dose->setMaxLength(kDoseLimit);
}

QFormLayout* medicationForm(const Session& session, QWidget* drugName, QLineEdit* timesADay,
                            QLineEdit* dose) {
    auto* form = new QFormLayout;
    // The fields grow with the window, except that times a day stays capped at the 60-pixel width
    // set in prepareDoseFields.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(windowCaption(session, 468, "Drug name______"), drugName);
    form->addRow(windowCaption(session, 469, "Times a day_________"), timesADay);
    form->addRow(windowCaption(session, 470, "Dose___________"), dose);
    return form;
}

} // namespace diurna
