#pragma once

#include <QSet>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace diurna {

class DateStampedEdit;
class TDMVesp;
struct Session;

// The conclusion page: the physician's opinion of the patient's examination as a diary of dated
// entries. The text is read-only until "Edit conclusion"; Save stores it, Cancel drops the edit.
class ConclusionPage : public QWidget {
    Q_OBJECT

  public:
    // `reserved`: the mnemonic letters of the controls shown around the page.
    ConclusionPage(Session& session, TDMVesp& dataModule, const QSet<QChar>& reserved,
                   QWidget* parent = nullptr);

    void showPatient(int betegAz);
    bool isEditing() const;
    DateStampedEdit* memo() const { return dbmConc_; }

  private:
    void btnDiag2Click();
    void btnSaveClick();
    void btnCancelClick();
    void setEditing(bool editing);

    Session& session_;
    TDMVesp& data_;
    int betegAz_ = -1;
    DateStampedEdit* dbmConc_;
    QLineEdit* txtName_;
    QLineEdit* txtId_;
    QPushButton* btnDiag2_;
    QPushButton* btnSave_;
    QPushButton* btnCancel_;
};

} // namespace diurna
