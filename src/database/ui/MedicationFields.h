#pragma once

#include <QString>

class QFormLayout;
class QLineEdit;
class QWidget;

namespace diurna {

struct Session;

// The times-a-day and dose fields of the two medication windows: names, limits, and the digits
// (`digitPattern`, one character's class) that times a day accepts.
void prepareDoseFields(QLineEdit* timesADay, QLineEdit* dose, const QString& digitPattern);

// Drug name, times a day and dose as the rows of one form, with their language texts.
QFormLayout* medicationForm(const Session& session, QWidget* drugName, QLineEdit* timesADay,
                            QLineEdit* dose);

} // namespace diurna
