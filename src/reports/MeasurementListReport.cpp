#include "reports/MeasurementListReport.h"

#include "analysis/MeasurementLine.h"
#include "analysis/MeasurementSummary.h"
#include "analysis/ViewedExamination.h"
#include "frame/LanguageTexts.h"
#include "frame/Session.h"

namespace diurna {
namespace {

const QColor kTeal(0x00, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kRed(0xFF, 0x00, 0x00);
const ReportFont kRowFont{9};
const ReportFont kHeaderFont{12};
const ReportFont kDateFont{12, true};
const ReportFont kLegendFont{8};

// Where each column starts and how wide it is.
constexpr double kLeft[] = {0, 44, 100, 152, 204, 256, 308, 360, 484};
constexpr double kWidth[] = {40, 52, 44, 44, 44, 44, 44, 120, 234};
// The separators stand before the Sys, MAP, HR, status and comment columns.
constexpr int kSeparated[] = {2, 4, 6, 7, 8};
// A comment is fitted into a design caption this long: 30 characters and "...".
constexpr int kCommentCaption = 33;
constexpr double kLegendGap = 10;

QString fitted(const QString& text, int designLength) {
    return fitToCaption(QString(designLength, QLatin1Char('_')), text);
}

} // namespace

MeasurementListReport::MeasurementListReport(const Session& session,
                                             const ViewedExamination& viewed)
    : ExaminationReport(session, viewed, session.text(195, "Measurement list")),
      errorWord_(session.text(162, "Error")) {
    titles_ = {QString(),
               QString(),
               session.text(362, "Sys"),
               session.text(363, "Dia"),
               session.text(366, "MAP"),
               session.text(365, "PP"),
               session.text(367, "HR"),
               session.text(204, "Status"),
               QStringLiteral("     ") + session.text(87, "Comments")};
    addLegend();
    ReportBand& band = report_.addBand(BandKind::Detail, kRowHeight);
    for (int c = 0; c < ColumnCount; ++c) {
        cells_[c] = &band.addLabel(QRectF(kLeft[c], 1, kWidth[c], kRowHeight - 2), {}, kRowFont);
        cells_[c]->autoSize = false;
    }
    for (int c : {Sys, Dia, Map, Pp, Hr})
        cells_[c]->alignment = Qt::AlignRight | Qt::AlignTop;
    for (size_t i = 0; i < separators_.size(); ++i) {
        const double x = kLeft[kSeparated[i]] - 3;
        separators_[i] = &band.addLine(QLineF(x, 0, x, kRowHeight + 1), Qt::black, 1);
    }
    report_.setDetailCount(static_cast<int>(viewed.list().entries.size()));
    report_.beforeReport = [this] { runningNumber_ = 1; };
    band.beforePrint = [this](ReportBand& b) { return printEntry(b); };
}

void MeasurementListReport::addLegend() {
    const struct {
        const char* mark;
        int number;
        const char* english;
        int design;
    } legend[] = {{"(A)=", 327, "Failed automatic measurements", 35},
                  {"(M)=", 328, "Failed manual measurements", 32},
                  {"(*)=", 254, "Special period", 29},
                  {"(!)=", 352, "Noisy signal", 39}};
    ReportBand& band = report_.addBand(BandKind::PageHeader, 20);
    double left = 0;
    for (const auto& entry : legend) {
        ReportLabel& label =
            band.addLabel(QRectF(left, 2, 0, 16),
                          QLatin1String(entry.mark) +
                              fitted(session_.text(entry.number, entry.english), entry.design),
                          kLegendFont);
        left = label.laidOutRight() + kLegendGap;
    }
}

bool MeasurementListReport::printEntry(ReportBand& band) {
    const auto& entries = viewed_.list().entries;
    const auto index = static_cast<size_t>(report_.detailIndex());
    const MeasurementListEntry& entry = entries.at(index);
    if (entry.dateHeader) {
        band.height = kHeaderHeight;
        band.background = kTeal;
        for (int c = 0; c < ColumnCount; ++c) {
            cells_[c]->text = c == Number ? entry.date : titles_[c];
            cells_[c]->font = c == Number ? kDateFont : kHeaderFont;
            cells_[c]->colour = Qt::white;
            cells_[c]->rect.setHeight(kHeaderHeight - 2);
        }
        // The date is wider than the number column: it runs on over the empty time column up
        // to the Sys title, which stands at the right of its column.
        cells_[Number]->rect.setWidth(kLeft[Sys] + 20);
    } else {
        band.height = index + 1 == entries.size() ? kLastRowHeight : kRowHeight;
        band.background = entry.awake ? QColor(Qt::white) : kSilver;
        const MeasurementLine line = measurementLine(entry, viewed_, errorWord_);
        const QString time =
            viewed_.inSpecialInterval(entry.timeOfDay) ? QLatin1Char('*') + line.time : line.time;
        const QString texts[] = {QString::number(runningNumber_++),
                                 time,
                                 line.sys,
                                 line.dia,
                                 line.map,
                                 line.pp,
                                 line.pulse,
                                 line.status,
                                 fitted(entry.comment, kCommentCaption)};
        for (int c = 0; c < ColumnCount; ++c) {
            cells_[c]->text = texts[c];
            cells_[c]->font = kRowFont;
            cells_[c]->colour = line.valid ? QColor(Qt::black) : kGrey;
            cells_[c]->rect.setHeight(kRowHeight - 2);
        }
        cells_[Number]->rect.setWidth(kWidth[Number]);
        if (line.valid && line.sysAbove)
            cells_[Sys]->colour = kRed;
        if (line.valid && line.diaAbove)
            cells_[Dia]->colour = kRed;
    }
    for (ReportLine* separator : separators_)
        separator->line.setP2(QPointF(separator->line.x2(), band.height + 1));
    // The first separator would cross the date of a day's header.
    separators_[0]->visible = !entry.dateHeader;
    return true;
}

} // namespace diurna
