#pragma once

#include <QObject>

namespace diurna {

// Announces a change of the current physician or patient to whoever shows them (the main
// window's caption, the windows that follow the selection). Emitted by the data module once
// the selection row is stored.
class SelectionEvents : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

  signals:
    void physicianChanged();
    void patientChanged();
};

} // namespace diurna
