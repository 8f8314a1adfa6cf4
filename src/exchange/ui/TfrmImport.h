#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;

namespace diurna {

class LegacyImportThread;
class LegacySource;
class TDMVesp;
struct Session;

// The import of older data: a folder of Paradox tables or a database file (this program's own
// or an Access file of an older Windows installation) is copied whole into the program's
// database, physician by physician, with a bar for the physicians and one for the patients.
// Cancel stops after the physician being copied. After an import the program must end, so
// that the next start reads the enlarged database: the window says so (message 158) when it
// closes, and programMustEnd() tells the caller.
class TfrmImport : public QDialog {
    Q_OBJECT

  public:
    enum class Group { Paradox, Database };

    TfrmImport(Session& session, TDMVesp& dataModule, QWidget* parent = nullptr);
    ~TfrmImport() override;

    // The state of every opening: nothing chosen, the Paradox group on.
    void FormShow();
    bool programMustEnd() const { return programEnds_; }
    bool importRunning() const;

    // Takes an opened source for the group's Import button (what the browse buttons do once
    // the source has been read).
    void useSource(Group group, std::unique_ptr<LegacySource> source);

    void done(int result) override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void rbParadoxClick();
    void rbAccessClick();
    void btnBrowseParadoxClick();
    void btnBrowseAccessClick();
    void btnImportClick();
    void btnCancelClick();
    void importFinished();
    void enableGroup(Group group);
    void showTarget();

    Session& session_;
    TDMVesp& data_;
    std::unique_ptr<LegacySource> source_;
    std::unique_ptr<LegacyImportThread> thread_;
    bool programEnds_ = false;

    QRadioButton* rbParadox_;
    QRadioButton* rbAccess_;
    QWidget* grpParadox_;
    QWidget* grpAccess_;
    QLineEdit* txtParadox_;
    QLineEdit* txtAccess_;
    QLineEdit* txtTarget_;
    QPushButton* btnBrowseParadox_;
    QPushButton* btnBrowseAccess_;
    QPushButton* btnImportParadox_;
    QPushButton* btnImportAccess_;
    QProgressBar* pbPhysicians_;
    QProgressBar* pbPatients_;
    QLabel* lblInfo_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
};

} // namespace diurna
