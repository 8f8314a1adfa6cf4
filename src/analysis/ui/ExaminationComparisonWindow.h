#pragma once

#include "analysis/ExaminationComparison.h"
#include "analysis/chart/Chart.h"

#include <QDialog>
#include <functional>
#include <vector>

class QPushButton;
class QTableWidget;

namespace diurna {

class ChartView;
class TDMVesp;
struct Session;

// A patient's examinations side by side: a table of each examination's date, recording
// quality, 24-hour, awake and asleep means, night-to-day ratio, dipping and guideline class,
// oldest first, above a chart of the means over the dates. Print hands the rows to the
// report's preview; it is disabled when no printing is wired in or there is nothing to print.
class ExaminationComparisonWindow : public QDialog {
    Q_OBJECT

  public:
    using PrintHook = std::function<void(const std::vector<ComparisonRow>&)>;

    ExaminationComparisonWindow(const Session& session, std::vector<ComparisonRow> rows,
                                PrintHook print, QWidget* parent = nullptr);

    const std::vector<ComparisonRow>& rows() const { return rows_; }
    QTableWidget* table() const { return table_; }
    const Chart& chart() const { return chart_; }

  private:
    std::vector<ComparisonRow> rows_;
    Chart chart_;
    QTableWidget* table_;
    ChartView* chartView_;
    QPushButton* btnPrint_;
};

// Reads the patient's examinations by the configured guideline and shows them side by side,
// modally; an error box when they cannot be read.
void showExaminationComparison(const Session& session, const TDMVesp& data, int betegAz,
                               const ExaminationComparisonWindow::PrintHook& print,
                               QWidget* parent = nullptr);

} // namespace diurna
