#include "examinations/ui/VizsDay.h"

#include "database/DataModule.h"
#include "examinations/ExaminationState.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace diurna {
namespace {

enum Column { kExaminationColumn, kProgrammedColumn, kDownloadedColumn };

// A state picture with its white as the background.
QPixmap statePicture(const QString& path) {
    QPixmap picture(path);
    if (!picture.isNull())
        picture.setMask(picture.createMaskFromColor(Qt::white));
    return picture;
}

} // namespace

VizsDay::VizsDay(Session& session, TDMVesp& dataModule, QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule) {
    setObjectName(QStringLiteral("VizsDay"));
    setWindowTitle(session.software() + QLatin1Char(' ') + session.text(193, "Examination list"));
    buildControls();
}

VizsDay::~VizsDay() = default;

void VizsDay::buildControls() {
    ePaci_ = new QLineEdit(this);
    ePaci_->setObjectName(QStringLiteral("ePaci"));
    ePaci_->setReadOnly(true);
    ePaci_->setFocusPolicy(Qt::NoFocus);
    auto* patient = new QHBoxLayout;
    patient->addWidget(new QLabel(session_.text(12, "Patient"), this));
    patient->addWidget(ePaci_, 1);

    lbVizsgalat_ = new QTreeWidget(this);
    lbVizsgalat_->setObjectName(QStringLiteral("lbVizsgalat"));
    lbVizsgalat_->setRootIsDecorated(false);
    lbVizsgalat_->setUniformRowHeights(true);
    lbVizsgalat_->setAllColumnsShowFocus(true);
    lbVizsgalat_->setSortingEnabled(false); // in the order the examinations were made
    lbVizsgalat_->setHeaderLabels({session_.text(231, "Examination"),
                                   session_.text(201, "Programmed"),
                                   session_.text(242, "Downloaded")});
    QHeaderView* header = lbVizsgalat_->header();
    header->setSectionsMovable(false);
    header->setMinimumSectionSize(header->fontMetrics().horizontalAdvance(QStringLiteral("M")) *
                                  10);
    header->resizeSection(kExaminationColumn, 216);
    header->resizeSection(kProgrammedColumn, 204);
    header->setStretchLastSection(true);
    lbVizsgalat_->setMinimumSize(640, 240);
    lbVizsgalat_->installEventFilter(this);
    connect(lbVizsgalat_, &QTreeWidget::itemSelectionChanged, this, &VizsDay::selectionChanged);
    connect(lbVizsgalat_, &QTreeWidget::itemDoubleClicked, this, &VizsDay::btnOkClick);

    auto button = [this](const char* name, int number, const char* text) {
        auto* b = new QPushButton(session_.text(number, text), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    btnOk_ = button("btnOk", 13, "OK");
    btnOk_->setDefault(true);
    btnDel_ = button("btnDel", 9, "Delete");
    btnMegse_ = button("btnMegse", 14, "Cancel");
    connect(btnOk_, &QPushButton::clicked, this, &VizsDay::btnOkClick);
    connect(btnDel_, &QPushButton::clicked, this, &VizsDay::btnDelClick);
    connect(btnMegse_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnDel_);
    buttons->addWidget(btnMegse_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(patient);
    layout->addWidget(lbVizsgalat_, 1);
    layout->addLayout(buttons);

    setTabOrder(lbVizsgalat_, btnOk_);
    setTabOrder(btnOk_, btnDel_);
    setTabOrder(btnDel_, btnMegse_);
    assignMnemonics(this);
}

void VizsDay::loadPictures() {
    const QString folder = session_.home.picturesDir() + QLatin1Char('/');
    pictureF_ = statePicture(folder + QStringLiteral("EredFoly.bmp"));
    pictureL_ = statePicture(folder + QStringLiteral("Lekuldott.bmp"));
    pictureZ_ = statePicture(folder + QStringLiteral("EredLezart.bmp"));
}

void VizsDay::showPatient() {
    const std::optional<PersonName> name = data_.patientName(data_.selection().betegAz);
    ePaci_->setText(name ? name->familyName + QLatin1Char(' ') + name->firstName : QString());
}

int VizsDay::showModal() {
    try {
        showPatient();
        fill();
    } catch (const std::exception& error) {
        dialogs().error(QString::fromUtf8(error.what()));
        return Rejected;
    }
    lbVizsgalat_->setFocus();
    return exec();
}

QString VizsDay::timeText(const QDateTime& time) const {
    return time.isValid() ? time.toString(session_.text(237, "dd/MM/yyyy HH:mm")) : QString();
}

void VizsDay::fill() {
    loadPictures();
    const CurrentSelection selection = data_.selection();
    lines_ = examinationLines(data_, selection.vizsOrvAz, selection.betegAz, kDeviceLetterD);
    lbVizsgalat_->clear();
    for (const ExaminationListLine& line : lines_) {
        auto* item = new QTreeWidgetItem(lbVizsgalat_);
        item->setText(kExaminationColumn,
                      session_.text(228, "Examination #") + QString::number(line.vizsNev));
        const QPixmap& picture = line.state == kDownloaded   ? pictureF_
                                 : line.state == kProgrammed ? pictureL_
                                                             : pictureZ_;
        item->setIcon(kExaminationColumn, QIcon(picture));
        item->setText(kProgrammedColumn, timeText(line.programmed));
        item->setText(kDownloadedColumn, line.waitsForDownload()
                                             ? session_.text(189, "Not downloaded yet")
                                             : timeText(line.downloaded));
    }
    if (lbVizsgalat_->topLevelItemCount() > 0)
        lbVizsgalat_->setCurrentItem(
            lbVizsgalat_->topLevelItem(lbVizsgalat_->topLevelItemCount() - 1));
    selectionChanged();
}

const ExaminationListLine* VizsDay::selectedLine() const {
    QTreeWidgetItem* item = lbVizsgalat_->currentItem();
    if (!item || !item->isSelected())
        return nullptr;
    const int index = lbVizsgalat_->indexOfTopLevelItem(item);
    return index >= 0 && index < static_cast<int>(lines_.size()) ? &lines_[index] : nullptr;
}

void VizsDay::selectionChanged() {
    btnDel_->setEnabled(selectedLine() != nullptr);
}

void VizsDay::btnOkClick() {
    const ExaminationListLine* line = selectedLine();
    if (!line) {
        dialogs().inform(session_.text(235, "No examination was found."));
        return;
    }
    const ExaminationToOpen chosen{line->vizsAz, line->vizsNev, line->waitsForDownload()};
    accept();
    if (open_)
        open_(chosen);
}

void VizsDay::btnDelClick() {
    const ExaminationListLine* line = selectedLine();
    if (!line)
        return;
    if (!dialogs().askYesNo(session_.text(292, "Do you want to delete the selected examination?")))
        return;
    try {
        data_.deleteExamination(line->vizsAz);
        fill();
    } catch (const std::exception& error) {
        dialogs().error(QString::fromUtf8(error.what()));
    }
    lbVizsgalat_->setFocus();
}

bool VizsDay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbVizsgalat_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        btnDelClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace diurna
