#pragma once

#include "reports/StandardReportSettings.h"

#include <QDialog>
#include <array>

class QCheckBox;

namespace diurna {

struct Session;

// The standard report settings: which reports and which pages the standard report holds. Every
// box shows its stored switch when the window opens; closing the window in any way stores them.
// The findings and the statistics exclude the curve choices and each other; the patient report
// is always part of the report unless the findings are chosen.
class TfrmReport : public QDialog {
    Q_OBJECT

  public:
    TfrmReport(Session& session, QWidget* parent = nullptr);

    // Shows the stored switches and the window, modally; they are stored when it closes.
    int showModal();
    StandardReportSettings shownSettings() const;

    void done(int result) override;

  private:
    void load(const StandardReportSettings& settings);
    void findingsToggled(bool on);
    void statisticsToggled(bool on);

    Session& session_;
    QCheckBox* chRep1_;
    QCheckBox* chRep2_;
    QCheckBox* chRep3_;
    QCheckBox* chRep4_;
    QCheckBox* chComparison_;
    QCheckBox* chRep5_;
    std::array<QCheckBox*, StandardReportSettings::kCorrelations> chCorr_{};
    std::array<QCheckBox*, StandardReportSettings::kHistograms> chHist_{};
    std::array<QCheckBox*, StandardReportSettings::kCurves> chGraf_{};
};

} // namespace diurna
