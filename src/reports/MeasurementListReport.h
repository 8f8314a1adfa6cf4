#pragma once

#include "reports/ExaminationReport.h"

#include <array>

namespace diurna {

// Every line of the viewer's measurement list, in list order (TML): a teal band with the date
// and the column titles heads each day; each measurement prints its running number, time
// ("*" in the special interval), values ("----" when missing), status and comment on a silver
// (asleep) or white (awake) band, values above the threshold in red, invalid ones in grey. A
// legend of the marks stands under the identification band.
class MeasurementListReport : public ExaminationReport {
  public:
    static constexpr double kHeaderHeight = 30;
    static constexpr double kRowHeight = 16;
    static constexpr double kLastRowHeight = 19;

    MeasurementListReport(const Session& session, const ViewedExamination& viewed);

  private:
    enum Column { Number, Time, Sys, Dia, Map, Pp, Hr, Status, Comment, ColumnCount };

    void addLegend();
    bool printEntry(ReportBand& band);

    QString errorWord_;
    std::array<QString, ColumnCount> titles_;
    std::array<ReportLabel*, ColumnCount> cells_{};
    std::array<ReportLine*, 5> separators_{};
    int runningNumber_ = 1;
};

} // namespace diurna
