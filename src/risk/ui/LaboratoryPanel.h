#pragma once

#include "risk/LaboratoryEditor.h"

#include <QGroupBox>
#include <QList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace diurna {

class TDMVesp;
struct Session;

// The laboratory panel of the risk window: one stored result at a time, and a new one while
// entering. Clicking or entering any value or unit of a stored result starts a new one (dated
// today when stored) with the cursor in the cholesterol field, so a stored result is never
// changed in place. New lab data starts and then stores the new result; Previous and Next store
// it and browse; Delete removes the result shown, after asking.
class LaboratoryPanel : public QGroupBox {
    Q_OBJECT

  public:
    LaboratoryPanel(Session& session, TDMVesp& dataModule, QWidget* parent = nullptr);

    // The patient's results, browsing the newest.
    void load(int betegAz);
    bool entering() const { return editor_.entering(); }
    // Something was typed into a new result that is not stored yet.
    bool holdsUnsavedEntry() const;
    // Stores a new result being entered. When it cannot be stored the laboratory message says
    // so, the cursor goes to the cholesterol field and false comes back; everything typed stays.
    bool leaveEntry();
    // Drops a new result being entered.
    void discardEntry();

    // The buttons and the labels with fields, for the window's mnemonics. The New button
    // changes its text while entering: before the mnemonics are given it shows only the letters
    // its two texts share, and afterwards both texts take the letter it got.
    QList<QWidget*> mnemonicControls();
    void keepNewButtonMnemonic();
    QLineEdit* valueField(int item) const { return values_.at(item); }
    QComboBox* unitField(int item) const { return units_.at(item); }
    // Where "today" comes from (the computer's clock unless a test sets another).
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

  signals:
    // A result was stored or deleted.
    void resultsChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void btnNewClick();
    void btnPreviousClick();
    void btnNextClick();
    void btnDeleteClick();
    void startEntry();
    void showState();
    void showRow(const Row* row);
    LaboratoryEntry typed() const;
    bool refused(const Outcome& outcome);
    bool isField(QObject* object) const;

    Session& session_;
    LaboratoryEditor editor_;
    std::function<QDate()> today_;
    QString datePattern_;
    QLabel* lblDate_;
    QList<QLabel*> captions_;
    QList<QLineEdit*> values_;
    QList<QComboBox*> units_; // nullptr for the item with a fixed unit
    QPushButton* btnNew_ = nullptr;
    QPushButton* btnPrevious_ = nullptr;
    QPushButton* btnNext_ = nullptr;
    QPushButton* btnDelete_ = nullptr;
    QString newText_;  // "New lab data", with its mnemonic
    QString saveText_; // "Save lab data", with the same one
};

} // namespace diurna
