#include "analysis/ui/TVizsDayMegj.h"

#include "analysis/DayCountText.h"
#include "analysis/InterpretationReader.h"
#include "analysis/MeasurementExport.h"
#include "analysis/MeasurementSummary.h"
#include "analysis/PrintQueueStore.h"
#include "analysis/ProtocolFields.h"
#include "analysis/chart/ui/ChartView.h"
#include "analysis/ui/ConclusionPage.h"
#include "analysis/ui/ExaminationComparisonWindow.h"
#include "analysis/ui/InterpretationPage.h"
#include "analysis/ui/MeasurementListDelegate.h"
#include "analysis/ui/StatisticsPage.h"
#include "analysis/ui/THatErt.h"
#include "analysis/ui/TNapsz.h"
#include "analysis/ui/TfrmMegj.h"
#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"
#include "frame/ui/PrinterCheck.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace diurna {
namespace {

// Small pictures of the two view modes: a bar per measurement, or lines.
QIcon modePicture(int mode) {
    QPixmap picture(36, 24);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const int xs[] = {6, 14, 22, 30};
    const int sys[] = {6, 4, 8, 5};
    const int dia[] = {16, 14, 18, 15};
    if (mode == 0) {
        for (int i = 0; i < 4; ++i) {
            painter.setPen(QPen(Qt::blue, 1));
            painter.drawLine(xs[i], sys[i], xs[i], dia[i]);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::red);
            painter.drawEllipse(QPointF(xs[i], sys[i]), 2, 2);
            painter.setBrush(Qt::cyan);
            painter.drawEllipse(QPointF(xs[i], dia[i]), 2, 2);
        }
    } else {
        for (int i = 0; i + 1 < 4; ++i) {
            painter.setPen(QPen(Qt::red, 2));
            painter.drawLine(xs[i], sys[i], xs[i + 1], sys[i + 1]);
            painter.setPen(QPen(Qt::blue, 2));
            painter.drawLine(xs[i], dia[i], xs[i + 1], dia[i + 1]);
        }
    }
    return QIcon(picture);
}

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

TVizsDayMegj::TVizsDayMegj(Session& session, TDMVesp& dataModule, ViewerHooks hooks,
                           QWidget* parent)
    : QDialog(parent), session_(session), data_(dataModule), hooks_(std::move(hooks)),
      texts_(measurementListTexts(session)), workingFile_(workingFilePath(session.home)),
      curve_(chartTexts(session)), correlation_(chartTexts(session)),
      histogram_(chartTexts(session)), pgcVizsEred_(new QTabWidget(this)) {
    setObjectName(QStringLiteral("TVizsDayMegj"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    pgcVizsEred_->setObjectName(QStringLiteral("pgcVizsEred"));
    auto* btnNapsz = button(session.text(286, "Day/night"), "btnNapsz", this);
    auto* btnHatErt = button(session.text(200, "Thresholds"), "btnHatErt", this);
    auto* btnPatient = button(session.text(12, "Patient"), "btnPatient", this);
    auto* btnOpinion = button(session.text(59, "Opinion"), "btnOpinion", this);
    auto* btnPrintReport = button(session.text(284, "Print report"), "btnPrintReport", this);
    auto* btnEmSave = button(session.text(448, "Save examination"), "btnEmSave", this);
    auto* btnSend = button(session.text(285, "Save and send"), "btnSend", this);
    auto* btnExport = button(session.text(1382, "Export..."), "btnExport", this);
    btnOk_ = button(session.text(13, "OK"), "btnOk", this);
    btnOk_->setDefault(true);
    btnSend->setToolTip(session.text(449, "Save and send examination"));
    connect(btnNapsz, &QPushButton::clicked, this, &TVizsDayMegj::btnNapszClick);
    connect(btnHatErt, &QPushButton::clicked, this, &TVizsDayMegj::btnHatErtClick);
    connect(btnPrintReport, &QPushButton::clicked, this, &TVizsDayMegj::btnPrintReportClick);
    connect(btnPatient, &QPushButton::clicked, this, [this] {
        if (hooks_.showPatient)
            hooks_.showPatient();
    });
    connect(btnOpinion, &QPushButton::clicked, this, [this] {
        if (hooks_.showOpinion)
            hooks_.showOpinion();
    });
    connect(btnEmSave, &QPushButton::clicked, this, [this] {
        if (hooks_.save && viewed_)
            hooks_.save(*viewed_);
    });
    connect(btnSend, &QPushButton::clicked, this, [this] {
        if (hooks_.saveAndSend && viewed_)
            hooks_.saveAndSend(*viewed_);
    });
    connect(btnExport, &QPushButton::clicked, this, [this] {
        if (hooks_.exportExamination && viewed_)
            hooks_.exportExamination(*viewed_);
    });
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    btnNapsz->setEnabled(static_cast<bool>(hooks_.editTime));
    btnPatient->setEnabled(static_cast<bool>(hooks_.showPatient));
    btnOpinion->setEnabled(static_cast<bool>(hooks_.showOpinion));
    btnPrintReport->setEnabled(static_cast<bool>(hooks_.printReport));
    btnEmSave->setEnabled(static_cast<bool>(hooks_.save));
    btnSend->setEnabled(static_cast<bool>(hooks_.saveAndSend));
    btnExport->setEnabled(static_cast<bool>(hooks_.exportExamination));
    // Buttons that need measurements.
    dataButtons_ = {btnNapsz, btnHatErt, btnPrintReport};

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnNapsz, btnHatErt, btnPatient, btnOpinion, btnPrintReport})
        buttons->addWidget(b);
    buttons->addStretch(1);
    for (QPushButton* b : {btnEmSave, btnSend, btnExport, btnOk_})
        buttons->addWidget(b);
    QWidget* segmentPanel = buildSegmentPanel();
    // The letters of the controls always on view; each page's controls take others.
    shownMnemonics_ = giveMnemonicsBeside({}, {btnNapsz, btnHatErt, btnPatient, btnOpinion,
                                               btnPrintReport, btnEmSave, btnSend, btnExport,
                                               btnOk_, rbFull_, rbSegment_, btnEttol_, btnEddig_});
    const std::pair<int, const char*> captions[] = {
        {194, "Protocol"},       {195, "Measurement list"},
        {331, "Summary"},        {196, "Blood pressure curve"},
        {197, "Correlation"},    {198, "Histogram"},
        {199, "Statistics"},     {527, "Conclusion"},
        {1032, "Interpretation"}};
    pages_ = {
        buildProtocolPage(),      buildMeasurementPage(), buildSummaryPage(),    buildCurvePage(),
        buildCorrelationPage(),   buildHistogramPage(),   buildStatisticsPage(), nullptr,
        buildInterpretationPage()};
    conclusion_ = new ConclusionPage(session, dataModule, shownMnemonics_, this);
    pages_[tsConc] = conclusion_;
    const char* pageNames[] = {"VizsAdat",     "tsMeres",   "tsSumm", "tsNyomas", "tsKorelacios",
                               "tsHisztogram", "tsStatisz", "tsConc", "tsInterp"};
    for (int i = 0; i < PageCount; ++i) {
        pages_[i]->setObjectName(QLatin1String(pageNames[i]));
        pgcVizsEred_->addTab(pages_[i], session.text(captions[i].first, captions[i].second));
    }
    connect(pgcVizsEred_, &QTabWidget::currentChanged, this, &TVizsDayMegj::pageChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcVizsEred_, 1);
    layout->addWidget(segmentPanel);
    layout->addLayout(buttons);
    resize(1040, 720);
}

TVizsDayMegj::~TVizsDayMegj() = default;

QWidget* TVizsDayMegj::buildSegmentPanel() {
    pnIdo_ = new QWidget(this);
    pnIdo_->setObjectName(QStringLiteral("pnIdo"));
    rbFull_ = new QRadioButton(session_.text(218, "Full test"), pnIdo_);
    rbSegment_ = new QRadioButton(session_.text(219, "Time segment"), pnIdo_);
    rbFull_->setObjectName(QStringLiteral("rbFull"));
    rbSegment_->setObjectName(QStringLiteral("rbSegment"));
    rbFull_->setChecked(true);
    auto* rgIdo = new QButtonGroup(pnIdo_);
    rgIdo->setObjectName(QStringLiteral("rgIdo"));
    rgIdo->addButton(rbFull_, 0);
    rgIdo->addButton(rbSegment_, 1);
    connect(rgIdo, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            segmentChosen(id == 1);
    });
    lbEttol_ = new QLabel(pnIdo_);
    lbEddig_ = new QLabel(pnIdo_);
    lbEttol_->setObjectName(QStringLiteral("lbEttol"));
    lbEddig_->setObjectName(QStringLiteral("lbEddig"));
    const QString set = session_.text(220, "Set");
    btnEttol_ =
        button(session_.text(216, "Segment start") + QStringLiteral("..."), "btnEttol", pnIdo_);
    btnEddig_ =
        button(session_.text(217, "Segment end") + QStringLiteral("..."), "btnEddig", pnIdo_);
    btnEttol_->setToolTip(set);
    btnEddig_->setToolTip(set);
    connect(btnEttol_, &QPushButton::clicked, this, [this] { editSegmentEnd(true); });
    connect(btnEddig_, &QPushButton::clicked, this, [this] { editSegmentEnd(false); });
    auto* row = new QHBoxLayout(pnIdo_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(rbFull_);
    row->addWidget(rbSegment_);
    row->addSpacing(16);
    row->addWidget(btnEttol_);
    row->addWidget(lbEttol_);
    row->addSpacing(16);
    row->addWidget(btnEddig_);
    row->addWidget(lbEddig_);
    row->addStretch(1);
    return pnIdo_;
}

QWidget* TVizsDayMegj::buildProtocolPage() {
    auto* page = new QWidget(this);
    new QFormLayout(page);
    return page;
}

QWidget* TVizsDayMegj::buildMeasurementPage() {
    auto* page = new QWidget(this);
    lbTabla_ = new QListWidget(page);
    lbTabla_->setObjectName(QStringLiteral("lbTabla"));
    lbTabla_->setUniformItemSizes(false);
    lbTabla_->setSelectionMode(QAbstractItemView::SingleSelection);
    lbTabla_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(lbTabla_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { measurementDoubleClicked(lbTabla_->row(item)); });
    auto* legend = new QVBoxLayout;
    legend->addWidget(boldLabel(session_.text(440, "Legend"), page));
    const std::pair<const char*, int> marks[] = {
        {"(A) = ", 327}, {"(M) = ", 328}, {"(*) = ", 254}, {"(!) = ", 352}};
    const char* english[] = {"Failed automatic measurements", "Failed manual measurements",
                             "Special period", "Noisy signal"};
    for (size_t i = 0; i < 4; ++i) {
        auto* label = new QLabel(
            QLatin1String(marks[i].first) + session_.text(marks[i].second, english[i]), page);
        label->setObjectName(QStringLiteral("lbLegend%1").arg(i + 1));
        legend->addWidget(label);
    }
    legend->addSpacing(12);
    auto* btnDataExp = button(session_.text(239, "Data export"), "btnDataExp", page);
    btnDataExp->setToolTip(session_.text(450, "Export measurements to a text file"));
    auto* btnListPrint = button(session_.text(10, "Print"), "btnListPrint", page);
    btnListPrint->setEnabled(static_cast<bool>(hooks_.printMeasurementList));
    connect(btnDataExp, &QPushButton::clicked, this, &TVizsDayMegj::btnDataExpClick);
    connect(btnListPrint, &QPushButton::clicked, this, [this] {
        if (hooks_.printMeasurementList && viewed_ && defaultPrinterReady(session_))
            hooks_.printMeasurementList(*viewed_);
    });
    legend->addWidget(btnDataExp);
    legend->addWidget(btnListPrint);
    legend->addStretch(1);
    giveMnemonicsBeside(shownMnemonics_, {btnDataExp, btnListPrint});
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(lbTabla_, 1);
    layout->addLayout(legend);
    return page;
}

QWidget* TVizsDayMegj::buildSummaryPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout;
    grid->addWidget(boldLabel(session_.text(326, "Measurement summary"), page), 0, 0, 1, 2);
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(page);
        auto* value = new QLabel(page);
        label->setObjectName(QStringLiteral("lbSummLabel%1").arg(i + 1));
        value->setObjectName(QStringLiteral("lbSummValue%1").arg(i + 1));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(value, i + 1, 1);
        summaryLabels_ << label;
        summaryValues_ << value;
    }
    lbErrInfo_ = boldLabel(QString(), page);
    lbErrInfo_->setObjectName(QStringLiteral("lbErrInfo"));
    lbErrInfo_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(boldLabel(session_.text(287, "Error rate"), page), 9, 0);
    grid->addWidget(lbErrInfo_, 9, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(10, 1);
    grid->setHorizontalSpacing(24);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    return page;
}

QComboBox* TVizsDayMegj::periodChooser(const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    const char* english[] = {"All data", "Awake", "Asleep", "Special"};
    for (int i = 0; i < 4; ++i)
        box->addItem(session_.text(270 + i, english[i]));
    connect(box, &QComboBox::activated, this, &TVizsDayMegj::setPeriodIndex);
    return box;
}

QWidget* TVizsDayMegj::queueButtons(const char* prefix, PrintQueueKind kind,
                                    QList<QWidget*>& mnemonics) {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(boldLabel(session_.text(282, "Print queue"), box));
    const QString p = QLatin1String(prefix);
    auto* plus = button(QStringLiteral("+ ") + session_.text(277, "Add to print queue"),
                        qPrintable(p + QStringLiteral("Plus")), box);
    auto* minus = button(QStringLiteral("- ") + session_.text(281, "Remove from print queue"),
                         qPrintable(p + QStringLiteral("Minus")), box);
    auto* print = button(session_.text(444, "Preview the print queue"),
                         qPrintable(p + QStringLiteral("Print")), box);
    plus->setToolTip(session_.text(442, "Add page to the print queue"));
    minus->setToolTip(session_.text(443, "Remove page from the print queue"));
    minus->setEnabled(static_cast<bool>(hooks_.removeQueuedPage));
    print->setEnabled(static_cast<bool>(hooks_.previewQueue));
    connect(plus, &QPushButton::clicked, this, [this, kind] { queuePage(kind); });
    connect(minus, &QPushButton::clicked, this, [this, kind] { removePage(kind); });
    connect(print, &QPushButton::clicked, this, [this, kind] { previewQueue(kind); });
    column->addWidget(plus);
    column->addWidget(minus);
    column->addWidget(print);
    mnemonics << plus << minus << print;
    if (p == QLatin1String("btnST"))
        statisticsQueueButtons_ = {plus, minus};
    return box;
}

QWidget* TVizsDayMegj::buildCurvePage() {
    auto* page = new QWidget(this);
    chVGorbe_ = new ChartView(page);
    chVGorbe_->setObjectName(QStringLiteral("chVGorbe"));
    chVGorbe_->setChart(&curve_.chart());
    connect(chVGorbe_, &ChartView::pressed, this, [this](QPointF at) {
        curve_.readoutAt(at.x());
        chVGorbe_->update();
    });
    chBMegj_ = new QCheckBox(session_.text(437, "Show comments"), page);
    chMAP_ = new QCheckBox(session_.text(438, "Show MAP"), page);
    chMean_ = new QCheckBox(session_.text(439, "Show hourly averages"), page);
    chBMegj_->setObjectName(QStringLiteral("chBMegj"));
    chMAP_->setObjectName(QStringLiteral("chMAP"));
    chMean_->setObjectName(QStringLiteral("chMean"));
    for (QCheckBox* box : {chBMegj_, chMAP_, chMean_})
        connect(box, &QCheckBox::toggled, this, &TVizsDayMegj::curveOptionsChanged);
    auto* modes = boldLabel(session_.text(274, "View mode"), page);
    auto* mode0 = new QRadioButton(session_.text(275, "Bars"), page);
    auto* mode1 = new QRadioButton(session_.text(276, "Lines"), page);
    mode0->setObjectName(QStringLiteral("Image1"));
    mode1->setObjectName(QStringLiteral("Image2"));
    mode0->setIcon(modePicture(0));
    mode1->setIcon(modePicture(1));
    mode0->setIconSize(QSize(36, 24));
    mode1->setIconSize(QSize(36, 24));
    mode0->setChecked(true);
    rgMod_ = new QButtonGroup(page);
    rgMod_->setObjectName(QStringLiteral("rgMod"));
    rgMod_->addButton(mode0, 0);
    rgMod_->addButton(mode1, 1);
    connect(rgMod_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            curveOptionsChanged();
    });
    QList<QWidget*> mnemonics{chBMegj_, chMAP_, chMean_, mode0, mode1};
    auto* side = new QVBoxLayout;
    side->addWidget(chBMegj_);
    side->addWidget(chMAP_);
    side->addWidget(chMean_);
    side->addSpacing(8);
    side->addWidget(modes);
    side->addWidget(mode0);
    side->addWidget(mode1);
    side->addSpacing(8);
    side->addWidget(queueButtons("btnVG", PrintQueueKind::Curve, mnemonics));
    side->addStretch(1);
    giveMnemonicsBeside(shownMnemonics_, mnemonics);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(chVGorbe_, 1);
    layout->addLayout(side);
    return page;
}

QWidget* TVizsDayMegj::buildCorrelationPage() {
    auto* page = new QWidget(this);
    kGorbe_ = new ChartView(page);
    kGorbe_->setObjectName(QStringLiteral("KGorbe"));
    kGorbe_->setChart(&correlation_.chart());
    korIdo_ = periodChooser("KorIdo");
    auto* label = new QLabel(session_.text(223, "Period"), page);
    label->setBuddy(korIdo_);
    QList<QWidget*> mnemonics{label};
    auto* side = new QVBoxLayout;
    side->addWidget(label);
    side->addWidget(korIdo_);
    side->addSpacing(8);
    side->addWidget(queueButtons("btnKG", PrintQueueKind::Correlation, mnemonics));
    side->addStretch(1);
    giveMnemonicsBeside(shownMnemonics_, mnemonics);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(kGorbe_, 1);
    layout->addLayout(side);
    return page;
}

QWidget* TVizsDayMegj::buildHistogramPage() {
    auto* page = new QWidget(this);
    hisztogram_ = new ChartView(page);
    hisztogram_->setObjectName(QStringLiteral("Hisztogram"));
    hisztogram_->setChart(&histogram_.chart());
    hisztIdo_ = periodChooser("HisztIdo");
    hisztGorbe_ = new QComboBox(page);
    hisztGorbe_->setObjectName(QStringLiteral("HisztGorbe"));
    const std::pair<int, const char*> quantities[] = {
        {221, "Systolic"}, {222, "Diastolic"}, {366, "MAP"}, {367, "HR"}};
    for (const auto& [number, english] : quantities)
        hisztGorbe_->addItem(session_.text(number, english));
    connect(hisztGorbe_, &QComboBox::activated, this, [this](int index) {
        viewed_->setQuantity(static_cast<HistogramQuantity>(index));
        refreshPage();
    });
    cbHisztNo_ = new QCheckBox(session_.text(1335, "Number the histograms"), page);
    cbHisztNo_->setObjectName(QStringLiteral("cbHisztNo"));
    auto* periodLabel = new QLabel(session_.text(223, "Period"), page);
    periodLabel->setBuddy(hisztIdo_);
    auto* quantityLabel = new QLabel(session_.text(198, "Histogram"), page);
    quantityLabel->setBuddy(hisztGorbe_);
    QList<QWidget*> mnemonics{periodLabel, quantityLabel, cbHisztNo_};
    auto* side = new QVBoxLayout;
    side->addWidget(periodLabel);
    side->addWidget(hisztIdo_);
    side->addWidget(quantityLabel);
    side->addWidget(hisztGorbe_);
    side->addSpacing(8);
    side->addWidget(queueButtons("btnHG", PrintQueueKind::Histogram, mnemonics));
    side->addWidget(cbHisztNo_);
    side->addStretch(1);
    giveMnemonicsBeside(shownMnemonics_, mnemonics);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(hisztogram_, 1);
    layout->addLayout(side);
    return page;
}

QWidget* TVizsDayMegj::buildStatisticsPage() {
    auto* page = new QWidget(this);
    statistics_ = new StatisticsTable(session_, page);
    statIdo_ = periodChooser("statIdo");
    auto* label = new QLabel(session_.text(223, "Period"), page);
    label->setBuddy(statIdo_);
    QList<QWidget*> mnemonics{label};
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(statIdo_);
    top->addStretch(1);
    // The statistics are printed with the curve: the page queues curve pages.
    auto* queue = queueButtons("btnST", PrintQueueKind::Curve, mnemonics);
    giveMnemonicsBeside(shownMnemonics_, mnemonics);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(statistics_, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(queue);
    side->addStretch(1);
    layout->addLayout(side);
    return page;
}

QWidget* TVizsDayMegj::buildInterpretationPage() {
    interpretation_ = new InterpretationPage(session_, this);
    giveMnemonicsBeside(shownMnemonics_,
                        {interpretation_->comparisonButton(), interpretation_->printButton()});
    interpretation_->printButton()->setEnabled(false);
    connect(interpretation_, &InterpretationPage::printRequested, this, [this] {
        if (hooks_.printInterpretation && viewed_ && interpretationShown_ &&
            defaultPrinterReady(session_))
            hooks_.printInterpretation(*viewed_, *interpretationShown_);
    });
    connect(interpretation_, &InterpretationPage::comparisonRequested, this, [this] {
        if (!viewed_)
            return;
        ExaminationComparisonWindow::PrintHook print;
        if (hooks_.printComparison) {
            print = [this](const std::vector<ComparisonRow>& rows) {
                if (viewed_ && defaultPrinterReady(session_))
                    hooks_.printComparison(*viewed_, rows);
            };
        }
        showExaminationComparison(session_, data_, viewed_->patient(), print, this);
    });
    return interpretation_;
}

bool TVizsDayMegj::begin(int vizsAz) {
    auto opened = ViewedExamination::open(data_, vizsAz, texts_);
    if (!opened) {
        dialogs().error(opened.error());
        return false;
    }
    try {
        beginViewing(data_, *opened);
    } catch (const DatabaseError& error) {
        dialogs().error(error.message());
        return false;
    }
    viewed_.emplace(std::move(*opened));
    workingFile_.remove();
    measurementsEdited_ = false;
    lastPage_ = VizsAdat;

    const ExaminationDetails& d = viewed_->details();
    setWindowTitle(personText(d.patient) + QStringLiteral("    ") +
                   session_.text(228, "Examination #") + d.examination.text(u"VizsNev"));
    fillProtocolPage();
    const bool analysed = viewed_->hasMeasurements();
    for (int page = tsMeres; page < PageCount; ++page)
        pgcVizsEred_->setTabVisible(page, analysed);
    for (QPushButton* b : dataButtons_)
        b->setEnabled(
            analysed &&
            (b->objectName() != QLatin1String("btnNapsz") || static_cast<bool>(hooks_.editTime)) &&
            (b->objectName() != QLatin1String("btnPrintReport") ||
             static_cast<bool>(hooks_.printReport)));
    if (analysed) {
        applyBrand(session_.settings.values().brandCode);
        {
            const QSignalBlocker blockFull(rbFull_);
            const QSignalBlocker blockSegment(rbSegment_);
            rbFull_->setChecked(true);
        }
        const ViewerOptions& options = viewed_->viewerOptions();
        {
            const QSignalBlocker b1(chBMegj_), b2(chMAP_), b3(chMean_);
            chBMegj_->setChecked(options.comments);
            chMAP_->setChecked(options.map);
            chMean_->setChecked(options.hourlyMeans);
        }
        for (QComboBox* box : {statIdo_, korIdo_, hisztIdo_})
            box->setCurrentIndex(0);
        hisztGorbe_->setCurrentIndex(0);
        viewed_->setMode(rgMod_->checkedId());
        rbFull_->setEnabled(!viewed_->series().isEmpty());
        rbSegment_->setEnabled(!viewed_->series().isEmpty());
        fillMeasurementList();
        fillSummary();
        conclusion_->showPatient(viewed_->patient());
        viewed_->chooseFullTest();
        showSegment();
        rebuildCurves();
    }
    pgcVizsEred_->setCurrentIndex(VizsAdat);
    pageChanged(VizsAdat);
    return true;
}

int TVizsDayMegj::showModal(int vizsAz) {
    if (!begin(vizsAz))
        return Rejected;
    return exec();
}

void TVizsDayMegj::applyBrand(const QString& brand) {
    if (!viewed_ || !viewed_->hasMeasurements())
        return;
    pgcVizsEred_->setTabVisible(tsSumm,
                                brand == QLatin1String("ORB") || brand == QLatin1String("ZENT"));
    pgcVizsEred_->setTabVisible(tsConc, brand == QLatin1String("ZENT"));
}

bool TVizsDayMegj::isPageShown(Page page) const {
    return pgcVizsEred_->isTabVisible(page);
}

void TVizsDayMegj::showPage(Page page) {
    pgcVizsEred_->setCurrentIndex(page);
}

void TVizsDayMegj::fillProtocolPage() {
    QWidget* page = pages_[VizsAdat];
    auto* form = static_cast<QFormLayout*>(page->layout());
    while (form->rowCount() > 0)
        form->removeRow(0);
    for (const ProtocolField& field : protocolFields(*viewed_, session_)) {
        auto* value = new QLabel(field.value, page);
        value->setObjectName(field.name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(field.caption + QLatin1Char(':'), value);
    }
}

void TVizsDayMegj::fillMeasurementList() {
    if (!listDelegate_) {
        const QStringList titles{session_.text(362, "Sys"),    session_.text(363, "Dia"),
                                 session_.text(366, "MAP"),    session_.text(365, "PP"),
                                 session_.text(367, "HR"),     session_.text(204, "Status"),
                                 session_.text(87, "Comments")};
        const QStringList statuses{texts_.automatic,  texts_.manual,    texts_.event,
                                   texts_.asleepMark, texts_.awakeMark, texts_.failedAttempt};
        listDelegate_ = new MeasurementListDelegate(*viewed_, titles, session_.text(162, "Error"),
                                                    statuses, lbTabla_);
        lbTabla_->setItemDelegate(listDelegate_);
    }
    const int current = lbTabla_->currentRow();
    lbTabla_->clear();
    for (const MeasurementListEntry& entry : viewed_->list().entries)
        lbTabla_->addItem(entry.line);
    if (current >= 0 && current < lbTabla_->count())
        lbTabla_->setCurrentRow(current);
}

void TVizsDayMegj::fillSummary() {
    const MeasurementCounters& counters = viewed_->list().counters;
    const std::vector<SummaryRow> rows = summaryRows(counters, session_);
    for (int i = 0; i < summaryLabels_.size() && i < static_cast<int>(rows.size()); ++i) {
        summaryLabels_[i]->setText(rows[static_cast<size_t>(i)].label);
        summaryValues_[i]->setText(QString::number(rows[static_cast<size_t>(i)].value));
    }
    lbErrInfo_->setText(errorPercentText(counters));
}

void TVizsDayMegj::showSegment() {
    const QString format = session_.text(237, "dd/MM/yyyy HH:mm");
    lbEttol_->setText(dayCountText(viewed_->from(), format));
    lbEddig_->setText(dayCountText(viewed_->to(), format));
    const bool segment = viewed_->isTimeSegment();
    btnEttol_->setVisible(segment);
    btnEddig_->setVisible(segment);
    lbEttol_->setVisible(segment);
    lbEddig_->setVisible(segment);
    btnEttol_->setEnabled(static_cast<bool>(hooks_.editTime));
    btnEddig_->setEnabled(static_cast<bool>(hooks_.editTime));
}

void TVizsDayMegj::rebuildCurves() {
    curve_.show(viewed_->curveData(), viewed_->curveOptions());
    correlation_.show(viewed_->correlation(), viewed_->shownFrom(), viewed_->shownTo(),
                      viewed_->period());
    histogram_.show(viewed_->histogram(), viewed_->quantity(), viewed_->period(),
                    viewed_->shownFrom(), viewed_->shownTo());
    measurementsEdited_ = false;
    for (ChartView* view : {chVGorbe_, kGorbe_, hisztogram_})
        view->update();
}

void TVizsDayMegj::refreshPage() {
    if (!viewed_ || !viewed_->hasMeasurements())
        return;
    switch (pgcVizsEred_->currentIndex()) {
    case tsMeres:
        lbTabla_->viewport()->update();
        break;
    case tsNyomas:
        chVGorbe_->update();
        break;
    case tsKorelacios:
        correlation_.show(viewed_->correlation(), viewed_->shownFrom(), viewed_->shownTo(),
                          viewed_->period());
        kGorbe_->update();
        break;
    case tsHisztogram:
        histogram_.show(viewed_->histogram(), viewed_->quantity(), viewed_->period(),
                        viewed_->shownFrom(), viewed_->shownTo());
        hisztogram_->update();
        break;
    case tsStatisz: {
        const StatisticsResult result = viewed_->statistics();
        statistics_->showResult(result);
        for (QPushButton* b : statisticsQueueButtons_)
            b->setEnabled(!result.noData && (b->objectName() != QLatin1String("btnSTMinus") ||
                                             static_cast<bool>(hooks_.removeQueuedPage)));
        break;
    }
    case tsInterp: {
        // The whole examination as stored, edits of validity and day periods included.
        const auto result = interpretExamination(data_, viewed_->vizsAz(),
                                                 configuredGuideline(session_.settings.values()));
        interpretationShown_.reset();
        if (result) {
            interpretationShown_ = *result;
            interpretation_->showInterpretation(*result);
        } else {
            interpretation_->clear();
        }
        interpretation_->printButton()->setEnabled(interpretationShown_ &&
                                                   static_cast<bool>(hooks_.printInterpretation));
        break;
    }
    default:
        break;
    }
}

void TVizsDayMegj::setPeriodIndex(int index) {
    viewed_->setPeriod(static_cast<AnalysisPeriod>(index));
    // The three selectors show one period.
    for (QComboBox* box : {statIdo_, korIdo_, hisztIdo_}) {
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(index);
    }
    refreshPage();
}

void TVizsDayMegj::pageChanged(int index) {
    if (lastPage_ == tsMeres && measurementsEdited_ && viewed_)
        rebuildCurves();
    lastPage_ = index;
    pnIdo_->setVisible(index == tsNyomas || index == tsKorelacios || index == tsHisztogram);
    refreshPage();
}

void TVizsDayMegj::segmentChosen(bool timeSegment) {
    if (!viewed_)
        return;
    if (timeSegment)
        viewed_->chooseTimeSegment();
    else
        viewed_->chooseFullTest();
    showSegment();
    rebuildCurves();
    refreshPage();
}

void TVizsDayMegj::editSegmentEnd(bool start) {
    if (!hooks_.editTime || !viewed_)
        return;
    const TimeEditRequest request = start ? TimeEditRequest{session_.text(216, "Segment start"),
                                                            viewed_->from(), viewed_->fromBounds()}
                                          : TimeEditRequest{session_.text(217, "Segment end"),
                                                            viewed_->to(), viewed_->toBounds()};
    const auto chosen = hooks_.editTime(request);
    if (!chosen)
        return;
    // The editor keeps within the bounds; a value outside them changes nothing.
    if (!(start ? viewed_->setFrom(*chosen) : viewed_->setTo(*chosen)))
        return;
    setPeriodIndex(static_cast<int>(AnalysisPeriod::All));
    showSegment();
    rebuildCurves();
    refreshPage();
}

void TVizsDayMegj::curveOptionsChanged() {
    if (!viewed_)
        return;
    viewed_->setViewerOptions({chBMegj_->isChecked(), chMAP_->isChecked(), chMean_->isChecked()});
    viewed_->setMode(rgMod_->checkedId());
    rebuildCurves();
}

void TVizsDayMegj::measurementDoubleClicked(int row) {
    auto& entries = viewed_->list().entries;
    if (row < 0 || row >= static_cast<int>(entries.size()) ||
        entries[static_cast<size_t>(row)].dateHeader)
        return;
    TfrmMegj dialog(session_, data_, this);
    if (dialog.showModal(viewed_->vizsAz(), entries[static_cast<size_t>(row)], viewed_->series()) ==
            QDialog::Accepted &&
        !dialog.isReadOnly())
        measurementsEdited_ = true;
    lbTabla_->viewport()->update();
}

void TVizsDayMegj::queuePage(PrintQueueKind kind) {
    if (!viewed_)
        return;
    QueuedPage page = viewed_->curvePage();
    if (kind == PrintQueueKind::Correlation)
        page = viewed_->correlationPage();
    else if (kind == PrintQueueKind::Histogram)
        page = viewed_->histogramPage();
    try {
        appendQueuedPage(data_, page);
    } catch (const DatabaseError& error) {
        dialogs().error(error.message());
        return;
    }
    if (const Outcome written = workingFile_.append(page); !written)
        dialogs().error(written.error());
}

void TVizsDayMegj::removePage(PrintQueueKind kind) {
    if (hooks_.removeQueuedPage && viewed_)
        hooks_.removeQueuedPage(*viewed_, kind);
}

void TVizsDayMegj::previewQueue(PrintQueueKind kind) {
    if (!hooks_.previewQueue || !viewed_)
        return;
    if (loadPrintQueues(data_).count(kind) == 0) {
        dialogs().inform(session_.text(190, "The print queue is empty."));
        return;
    }
    hooks_.previewQueue(*viewed_, kind, cbHisztNo_->isChecked());
}

void TVizsDayMegj::btnDataExpClick() {
    const QString path = dialogs().saveFile(session_.text(239, "Data export"), QString(),
                                            session_.text(451, "Text files (*.txt)"));
    if (path.isEmpty())
        return;
    if (const Outcome written = exportMeasurements(*viewed_, session_, path); !written)
        dialogs().error(session_.text(2, "The data could not be exported. The file may be "
                                         "incomplete."));
    else
        dialogs().inform(session_.text(452, "The data have been exported."));
}

void TVizsDayMegj::btnNapszClick() {
    if (!viewed_ || !hooks_.editTime)
        return;
    TNapsz dialog(session_, data_, hooks_.editTime, this);
    const auto switches = dialog.choose(viewed_->vizsAz());
    if (!switches)
        return;
    try {
        viewed_->applyDayPeriods(data_, *switches, texts_);
    } catch (const DatabaseError& error) {
        dialogs().error(error.message());
        return;
    }
    fillMeasurementList();
    rebuildCurves();
    refreshPage();
}

void TVizsDayMegj::btnHatErtClick() {
    if (!viewed_)
        return;
    THatErt dialog(session_, data_, this);
    if (dialog.showModal(viewed_->physician()) != QDialog::Accepted)
        return;
    viewed_->reloadThresholds(data_);
    lbTabla_->viewport()->update();
    rebuildCurves();
    refreshPage();
}

void TVizsDayMegj::btnPrintReportClick() {
    if (!hooks_.printReport || !viewed_ || !defaultPrinterReady(session_))
        return;
    hooks_.printReport(*viewed_);
}

void TVizsDayMegj::done(int result) {
    if (viewed_) {
        try {
            viewed_->storeViewerOptions(data_);
        } catch (const DatabaseError& error) {
            dialogs().error(error.message());
        }
    }
    workingFile_.remove();
    QDialog::done(result);
}

} // namespace diurna
