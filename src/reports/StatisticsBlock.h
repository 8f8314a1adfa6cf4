#pragma once

#include "analysis/StatisticsResult.h"
#include "reports/ReportBand.h"

#include <QString>
#include <map>

namespace diurna {

struct ExaminationReportTexts;

// The printed statistics of one period, a block of labels in a band: its title, a row of
// captions (mean, max, min, SD, night dip, PTE, Load) and one row per quantity (Sys, Dia, MAP,
// PP, HR) with the units beside the values. A value that cannot be computed prints "---".
class StatisticsBlock {
  public:
    static constexpr double kRowHeight = 14;
    static constexpr double kHeight = 7 * kRowHeight + 6;

    StatisticsBlock(ReportBand& band, const QPointF& topLeft, const ExaminationReportTexts& texts);

    void setTitle(const QString& title) { title_->text = title; }
    // `dipsUnknown`: the night dips print "---" (no awake or no asleep measurement).
    void fill(const StatisticsResult& result, bool dipsUnknown);
    void moveTo(double top);

    // The printed text of a field (names as the viewer's statistics page has them: eaSys,
    // emaxDia, ediMap, elSys, ...).
    QString field(const QString& name) const;

    // The texts a block prints for a result: the viewer's fields, "---" where empty.
    static std::map<QString, QString> printedFields(const StatisticsResult& result,
                                                    bool dipsUnknown);

  private:
    ReportLabel* title_ = nullptr;
    std::map<QString, ReportLabel*> values_;
    std::vector<ReportElement*> elements_;
    double top_ = 0;
};

} // namespace diurna
