#pragma once

#include "database/Cursor.h"
#include "database/records/OfficeReadingValues.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace diurna {

class TDMVesp;
struct Session;

// The office blood-pressure readings of the patient window: the list, the values of the selected
// reading, the means, and New (pressed twice: start a reading, then store it), Delete and Mean.
class OfficeReadingsPanel : public QWidget {
    Q_OBJECT

  public:
    // `storedPatient` stores a new patient first when needed and returns the patient's key.
    OfficeReadingsPanel(Session& session, TDMVesp& dataModule, std::function<int()> storedPatient,
                        QWidget* parent = nullptr);

    // Shows the patient's readings (-1: a patient not stored yet, who has none), the given one
    // or the last selected.
    void load(int betegAz, int selectedVernyAzon = -1);
    // Whether a new reading is being entered (between the two presses of New).
    bool entering() const { return entering_; }
    // Stores the reading being entered (the second press of New); Evernyures when a value is
    // missing or zero.
    void completeReading();
    // Drops the reading being entered.
    void discardReading();

    QLineEdit* systolicInput() const { return txtSystole_; }

  signals:
    // New was pressed the first time (true), or the reading was stored or dropped (false).
    void enteringChanged(bool entering);

  private:
    void btnNewClick();
    void btnDeleteClick();
    void btnMeanClick();
    void lbRendIntSelectionChanged();
    void setEntering(bool entering);
    void showValues(const std::optional<OfficeReadingValues>& values);
    void showMeans(const std::optional<OfficeReadingValues>& means);
    void setInputsShown(bool shown);

    Session& session_;
    TDMVesp& data_;
    std::function<int()> storedPatient_;
    int betegAz_ = -1;
    int vernyAzon_ = -1;
    bool entering_ = false;
    bool loading_ = false;
    Cursor readings_;
    QTreeWidget* lbRendInt_;
    QLineEdit* txtSystole_;
    QLineEdit* txtDiastole_;
    QLineEdit* txtPulzus_;
    QLineEdit* txtMeanSystole_;
    QLineEdit* txtMeanDiastole_;
    QLineEdit* txtMeanPulzus_;
    QPushButton* btnNew_;
    QPushButton* btnDelete_;
    QPushButton* btnMean_;
};

} // namespace diurna
