#pragma once

#include "examinations/ExaminationList.h"
#include "examinations/ui/ExaminationToOpen.h"

#include <QDialog>
#include <QPixmap>
#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace diurna {

class TDMVesp;
struct Session;

// The examination list: the current patient's examinations with the current physician on the
// "D" monitor, each with the picture of its state, its time of programming and of download.
// Open (OK, Enter, a double click) closes the window and hands the selected examination to the
// viewer; Delete (the button or the Delete key) removes it after asking.
class VizsDay : public QDialog {
    Q_OBJECT

  public:
    VizsDay(Session& session, TDMVesp& dataModule, QWidget* parent = nullptr);
    ~VizsDay() override;

    // Called with the examination to open once the window has closed on Open.
    void setOpenHook(std::function<void(const ExaminationToOpen&)> hook) {
        open_ = std::move(hook);
    }

    // Reads the list for the current selection and shows the window modally.
    int showModal();
    // Reads the list again, the last line selected.
    void fill();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    void loadPictures();
    void showPatient();
    void selectionChanged();
    void btnOkClick();
    void btnDelClick();
    const ExaminationListLine* selectedLine() const;
    QString timeText(const QDateTime& time) const;

    Session& session_;
    TDMVesp& data_;
    std::function<void(const ExaminationToOpen&)> open_;
    std::vector<ExaminationListLine> lines_;
    QPixmap pictureF_, pictureL_, pictureZ_;

    QLineEdit* ePaci_;
    QTreeWidget* lbVizsgalat_;
    QPushButton* btnOk_;
    QPushButton* btnDel_;
    QPushButton* btnMegse_;
};

} // namespace diurna
