#pragma once

#include "database/Row.h"
#include "risk/ui/RiskWindowHooks.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace diurna {

class LaboratoryPanel;
class TDMVesp;
struct DiseaseGroup;
struct Session;

// The cardiovascular risk factors of the current patient: family history, diseases with their
// kinds, diabetes and its type, smoking, alcohol, target organs, the laboratory results, and the
// ten-year risk they give. The patient's risk-factor row is made on the first opening; OK stores
// it (and a new laboratory result), closing otherwise asks first.
class TFormriziko : public QDialog {
    Q_OBJECT

  public:
    TFormriziko(Session& session, TDMVesp& dataModule, QWidget* parent = nullptr);
    ~TFormriziko() override;

    void setHooks(RiskWindowHooks hooks);
    // Where "today" comes from (the computer's clock unless a test sets another).
    void setToday(std::function<QDate()> today);

    // Fills the window for the current patient; false when no patient is selected.
    bool begin();
    // begin() and the modal window; Accepted when OK stored the factors.
    int showModal();

    LaboratoryPanel& laboratory() const { return *laboratory_; }
    // The profile as the window holds it (stored by OK).
    const Row& profile() const { return profile_; }

  protected:
    // Cancel, Escape and the close box: unless OK closed the window before in this run and
    // nothing is left unsaved, asks whether to go on editing; closes only on No.
    void reject() override;

  private:
    struct FlagControl {
        QAbstractButton* button;
        QString column;
    };
    struct ChoiceControl {
        QButtonGroup* group;
        QString column;
    };
    struct DiseaseControls {
        const DiseaseGroup* group;
        QGroupBox* box;
        QList<QCheckBox*> kinds;
        QLineEdit* other;
    };

    QCheckBox* flagBox(int number, const char* english, const char* column, QWidget* parent);
    QGroupBox* choiceBox(int number, const char* english, const char* column,
                         const QList<std::pair<int, int>>& choices, int columns, QWidget* parent);
    QGroupBox* buildFamilyHistory();
    QGroupBox* buildPatientProfile();
    QGroupBox* buildDisease(const DiseaseGroup& group, QWidget* parent);
    QGroupBox* buildDiabetes(QWidget* parent);
    QGroupBox* buildTargetOrgans();
    void giveWindowMnemonics();

    void showProfile();
    void diseaseToggled(const DiseaseControls& disease, bool present);
    void diabetesToggled(bool present);
    void profileEdited();
    void updateRisk();
    bool hasUnsavedChanges() const;
    void btnOKClick();
    void btnPrintClick();
    bool storeProfile();

    Session& session_;
    TDMVesp& data_;
    RiskWindowHooks hooks_;
    std::function<QDate()> today_;
    int betegAz_ = -1;
    Row profile_;
    Row storedProfile_;
    bool closedWithOk_ = false;
    bool showing_ = false;
    QList<FlagControl> flags_;
    QList<ChoiceControl> choices_;
    QList<DiseaseControls> diseases_;
    QList<QWidget*> mnemonicOrder_;
    QGroupBox* gbDiabetes_ = nullptr;
    QButtonGroup* diabetesType_ = nullptr;
    QCheckBox* firstField_ = nullptr;
    LaboratoryPanel* laboratory_;
    QLabel* lblRisk_;
    QPushButton* btnPrint_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

} // namespace diurna
