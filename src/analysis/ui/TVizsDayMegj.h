#pragma once

#include "analysis/CorrelationChart.h"
#include "analysis/CurveChart.h"
#include "analysis/HistogramChart.h"
#include "analysis/MeasurementListTexts.h"
#include "analysis/ViewedExamination.h"
#include "analysis/ViewerWorkingFile.h"
#include "analysis/ui/ViewerHooks.h"

#include <QDialog>
#include <QSet>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace diurna {

class ChartView;
class ConclusionPage;
class MeasurementListDelegate;
class StatisticsTable;
class TDMVesp;
class TfrmMegj;
struct Session;

// The examination viewer: the protocol of one examination, its measurement list, the summary of
// outcomes, the pressure curve, the correlation plot, the histogram, the statistics and the
// conclusion. The physician chooses the segment and the period, marks measurements invalid and
// comments them, moves the day periods and thresholds, exports the data and queues pages for
// printing.
class TVizsDayMegj : public QDialog {
    Q_OBJECT

  public:
    enum Page {
        VizsAdat,
        tsMeres,
        tsSumm,
        tsNyomas,
        tsKorelacios,
        tsHisztogram,
        tsStatisz,
        tsConc,
        PageCount
    };

    TVizsDayMegj(Session& session, TDMVesp& dataModule, ViewerHooks hooks = {},
                 QWidget* parent = nullptr);
    ~TVizsDayMegj() override;

    // Opens the examination: it becomes the current selection, this workstation's print queues
    // are emptied and every page is filled. False, after a message, when it cannot be read.
    bool begin(int vizsAz);
    // begin() and the modal window.
    int showModal(int vizsAz);

    const ViewedExamination& viewed() const { return *viewed_; }
    ViewedExamination& viewed() { return *viewed_; }
    CurveChart& curve() { return curve_; }
    CorrelationChart& correlationChart() { return correlation_; }
    HistogramChart& histogramChart() { return histogram_; }
    const ViewerWorkingFile& workingFile() const { return workingFile_; }
    bool isPageShown(Page page) const;
    // The summary page belongs to the brands ORB and ZENT, the conclusion page to ZENT.
    void applyBrand(const QString& brandCode);
    void showPage(Page page);

    void done(int result) override;

  private:
    QWidget* buildProtocolPage();
    QWidget* buildMeasurementPage();
    QWidget* buildSummaryPage();
    QWidget* buildCurvePage();
    QWidget* buildCorrelationPage();
    QWidget* buildHistogramPage();
    QWidget* buildStatisticsPage();
    QWidget* buildSegmentPanel();
    QComboBox* periodChooser(const char* name);
    QWidget* queueButtons(const char* prefix, PrintQueueKind kind, QList<QWidget*>& mnemonics);

    void fillProtocolPage();
    void fillMeasurementList();
    void fillSummary();
    void showSegment();
    void rebuildCurves();
    void refreshPage();
    void setPeriodIndex(int index);
    void pageChanged(int index);
    void segmentChosen(bool timeSegment);
    void editSegmentEnd(bool start);
    void curveOptionsChanged();
    void measurementDoubleClicked(int row);
    void queuePage(PrintQueueKind kind);
    void removePage(PrintQueueKind kind);
    void previewQueue(PrintQueueKind kind);
    void btnDataExpClick();
    void btnNapszClick();
    void btnHatErtClick();
    void btnPrintReportClick();

    Session& session_;
    TDMVesp& data_;
    ViewerHooks hooks_;
    MeasurementListTexts texts_;
    std::optional<ViewedExamination> viewed_;
    ViewerWorkingFile workingFile_;
    CurveChart curve_;
    CorrelationChart correlation_;
    HistogramChart histogram_;
    bool measurementsEdited_ = false;
    int lastPage_ = 0;

    QTabWidget* pgcVizsEred_;
    QList<QWidget*> pages_;
    QWidget* pnIdo_;
    QRadioButton* rbFull_;
    QRadioButton* rbSegment_;
    QLabel* lbEttol_;
    QLabel* lbEddig_;
    QPushButton* btnEttol_;
    QPushButton* btnEddig_;
    QListWidget* lbTabla_;
    MeasurementListDelegate* listDelegate_ = nullptr;
    QList<QLabel*> summaryLabels_;
    QList<QLabel*> summaryValues_;
    QLabel* lbErrInfo_;
    ChartView* chVGorbe_;
    ChartView* kGorbe_;
    ChartView* hisztogram_;
    QCheckBox* chBMegj_;
    QCheckBox* chMAP_;
    QCheckBox* chMean_;
    QButtonGroup* rgMod_;
    QComboBox* statIdo_;
    QComboBox* korIdo_;
    QComboBox* hisztIdo_;
    QComboBox* hisztGorbe_;
    QCheckBox* cbHisztNo_;
    StatisticsTable* statistics_;
    QList<QPushButton*> statisticsQueueButtons_;
    ConclusionPage* conclusion_;
    QList<QPushButton*> dataButtons_;
    QPushButton* btnOk_;
    QSet<QChar> shownMnemonics_;
};

} // namespace diurna
