#pragma once

#include "reports/ComposedReport.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QTabWidget;

namespace diurna {

class TDMVesp;
class TfrmReport;
class ViewedExamination;
struct Session;

// The report composer: the examination's reports combined into one document, as the standard
// report (fixed once in its settings window), as the user's own selection of the pages queued
// in the viewer, or as the full report of the segment. Every preview and print starts from
// empty print queues, and closing the window empties them: what the viewer's "+" buttons
// queued lives on in the viewer's working file, which the options tab reads.
class Tprnall : public QDialog {
    Q_OBJECT

  public:
    Tprnall(Session& session, TDMVesp& dataModule, QWidget* parent = nullptr);
    ~Tprnall() override;

    // The histogram numbering the viewer copied last (off until it first previews histograms).
    void setHistogramNumbering(bool on) { histogramNumbering_ = on; }
    bool histogramNumbering() const { return histogramNumbering_; }

    // Prepares the window for the examination and shows it modally on its first tab.
    // `workingFile` is the viewer's working file.
    int showModal(const ViewedExamination& viewed, const ComposerSources& sources,
                  const QString& workingFile);
    // The same without the event loop (tests).
    void begin(const ViewedExamination& viewed, const ComposerSources& sources,
               const QString& workingFile);

    QStringList standardList() const;
    TfrmReport& settingsWindow() { return *settings_; }

    void btnStPreviewClick();
    void btnStPrintClick();
    void btnStSetupClick();
    void btnOptPreviewClick();
    void btnFullPreviewClick();
    void cancel();

    void done(int result) override;

  private:
    // The full report holds the boxes up to the measurement list; the guideline interpretation
    // and the side-by-side page are the options tab's own.
    enum Box {
        Patient,
        Cv,
        Curve,
        Correlation,
        Histogram,
        MeasurementList,
        Interpretation,
        Comparison,
        BoxCount
    };
    static constexpr int kFullBoxes = MeasurementList + 1;
    QWidget* buildStandardTab();
    QWidget* buildOptionsTab();
    QWidget* buildFullTab();
    void tabShown(int index);
    void fillStandardList();
    void setOptionBoxes();
    void takeWorkingFile();
    void emptyQueues();
    CompositionInput input() const;
    void preview(ReportDocument document, const QString& title);

    Session& session_;
    TDMVesp& data_;
    const ViewedExamination* viewed_ = nullptr;
    ComposerSources sources_;
    QString workingFile_;
    bool histogramNumbering_ = false;
    TfrmReport* settings_;
    QTabWidget* pages_;
    QListWidget* lbStRep_;
    QCheckBox* options_[BoxCount] = {};
    QCheckBox* full_[kFullBoxes] = {};
};

} // namespace diurna
