#include "reports/FindingsReport.h"

#include "analysis/InterpretationFields.h"
#include "analysis/ProtocolFields.h"
#include "analysis/ViewedExamination.h"
#include "database/input/BodyMassIndex.h"
#include "frame/BuildConstants.h"
#include "frame/DesignText.h"
#include "frame/Session.h"
#include "reports/OpinionText.h"

#include <algorithm>

namespace diurna {
namespace {

constexpr double kFindingsChartHeight = 220;
constexpr double kSectionLine = 15;
constexpr double kBodyColumn = 120;
const ReportFont kSectionTitleFont{10, true};
const ReportFont kCaptionFont{9, true};
const ReportFont kTextFont{9};

} // namespace

FindingsReport::FindingsReport(const Session& session, const ViewedExamination& viewed,
                               std::vector<CurvePage> pages, const QString& conclusion,
                               const Interpretation& interpretation)
    : ExaminationReport(session, viewed, session.text(296, "ABPM report")),
      pages_(std::move(pages)) {
    const double width = report_.bandWidth();
    ReportBand& band = report_.addBand(BandKind::Detail, 0);
    band.newPageBefore = true;
    const int sectionRows = addSections(band);
    const double statisticsTop = 8 + sectionRows * kSectionLine + 8;
    ReportLabel& statistics = band.addLabel(QRectF(0, statisticsTop, width, 18),
                                            session.text(199, "Statistics"), kSectionTitleFont);
    statistics.autoSize = false;
    page_ = std::make_unique<StatisticsPage>(band, statisticsTop + 18, width, kFindingsChartHeight,
                                             texts_);
    band.height = statisticsTop + 18 + page_->height();
    band.beforePrint = [this](ReportBand&) {
        page_->fill(viewed_, pages_.at(static_cast<size_t>(report_.detailIndex())));
        return true;
    };

    addInterpretation(interpretation);

    // The opinion follows the interpretation; a long one moves on to a page of its own.
    ReportBand& opinion = report_.addBand(BandKind::Detail, 40);
    ReportLabel& title =
        opinion.addLabel(QRectF(0, 2, width, 18), session.text(59, "Opinion"), kSectionTitleFont);
    title.autoSize = false;
    opinion.addMemo(QRectF(0, 20, width, 18), opinionText(conclusion), ReportFont{10});
    report_.setDetailCount(static_cast<int>(pages_.size()));
}

FindingsReport::Line FindingsReport::addLine(ReportBand& band, double left, int row,
                                             const QString& caption, const QString& text) {
    const double top = 4 + row * kSectionLine;
    const double half = report_.bandWidth() / 2 - 10;
    Line line;
    line.caption = &band.addLabel(QRectF(left, top, 0, kSectionLine), caption, kCaptionFont);
    const double textLeft = line.caption->laidOutRight() + 5;
    line.text = &band.addLabel(QRectF(textLeft, top, left + half - textLeft, kSectionLine), text,
                               kTextFont);
    line.text->autoSize = false;
    return line;
}

void FindingsReport::addInterpretation(const Interpretation& interpretation) {
    // Two lines of two fields: the block leaves a short opinion its room on the page.
    const std::vector<InterpretationField> fields = interpretationSummary(interpretation, session_);
    const double width = report_.bandWidth();
    constexpr double kTitle = 18;
    const int rows = (static_cast<int>(fields.size()) + 1) / 2;
    ReportBand& band = report_.addBand(BandKind::Detail, kTitle + rows * kSectionLine + 2);
    ReportLabel& title =
        band.addLabel(QRectF(0, 0, width, kTitle), session_.text(1069, "Guideline interpretation"),
                      kSectionTitleFont);
    title.autoSize = false;
    const double column = width / 2;
    for (size_t n = 0; n < fields.size(); ++n) {
        const double left = n % 2 == 0 ? 0 : column + 10;
        const double top = kTitle + double(n / 2) * kSectionLine;
        ReportLabel& caption = band.addLabel(QRectF(left, top, 0, kSectionLine),
                                             fields[n].label + QStringLiteral(": "), kCaptionFont);
        const double valueLeft = caption.laidOutRight() + 5;
        ReportLabel& value =
            band.addLabel(QRectF(valueLeft, top, left + column - 10 - valueLeft, kSectionLine),
                          fields[n].value, kTextFont);
        value.autoSize = false;
    }
}

int FindingsReport::addSections(ReportBand& band) {
    const ExaminationDetails& details = viewed_.details();
    const Row& patient = details.patient;
    const Row& physician = details.physician;
    const Session& s = session_;
    const auto caption = [&s](int number, const char* design) {
        return designText(s, number, design) + QStringLiteral(": ");
    };
    // The region is not printed for this brand's clinics.
    const bool region = QLatin1String(build::kBrandCode) != QLatin1String("ORB");
    const double right = report_.bandWidth() / 2 + 10;

    int row = 0;
    addLine(band, 0, row++, caption(12, "Patient_______"), personText(patient));
    const QString height = patient.text(u"Magassag");
    const QString weight = patient.text(u"Suly");
    // Height, weight and body-mass index share a line.
    addLine(band, 0, row, caption(40, "Height_______"),
            height.isEmpty() ? QString() : height + QStringLiteral(" cm"));
    addLine(band, kBodyColumn, row, caption(41, "Weight_______"),
            weight.isEmpty() ? QString() : weight + QStringLiteral(" kg"));
    addLine(band, 2 * kBodyColumn, row++, QStringLiteral("BMI: "),
            shownBodyMassIndex(height, weight));
    addLine(band, 0, row++, caption(29, "ID number_______"), patient.text(u"Tajszam"));
    addLine(band, 0, row++,
            caption(33, "Postal code_____") + patient.text(u"Iranyszam") + QLatin1Char(' '),
            patient.text(u"Varos"));
    if (region)
        addLine(band, 0, row++, caption(32, "Region_______"), patient.text(u"Megye"));
    addLine(band, 0, row++, caption(36, "Address_______"), patient.text(u"Lakcim"));
    addLine(band, 0, row++, caption(34, "Telephone_______"), patient.text(u"Telefon"));
    const int patientRows = row;

    row = 0;
    addLine(band, right, row++, caption(11, "Physician_______"), personText(physician));
    addLine(band, right, row++, caption(86, "Department_______"), physician.text(u"Intezet"));
    addLine(band, right, row++,
            caption(33, "Postal code_____") + physician.text(u"Iranyszam") + QLatin1Char(' '),
            physician.text(u"Varos"));
    if (region)
        addLine(band, right, row++, caption(32, "Region_______"), physician.text(u"Megye"));
    addLine(band, right, row++, caption(36, "Address_______"), physician.text(u"Intezetcim"));
    addLine(band, right, row++, caption(34, "Telephone_______"), physician.text(u"Telefon"));
    return std::max(patientRows, row);
}

} // namespace diurna
