#include "exchange/ExaminationSummaryReport.h"

#include "database/DataModule.h"
#include "database/DayCount.h"
#include "frame/BrandPictures.h"
#include "reports/PdfExport.h"
#include "reports/Report.h"
#include "reports/ReportPageFrame.h"

namespace diurna {
namespace {

constexpr double kLineHeight = 20;
constexpr double kCaptionWidth = 220;

PageFrameTexts frameTexts(const ProgramSettings& settings, const TextLookup& texts,
                          const StandardReportRequest& request, const QString& birthDate) {
    PageFrameTexts frame;
    frame.title = texts(514, "ABPM examination");
    frame.patientCaption = texts(76, "Name") + QLatin1Char(':');
    frame.patientText = request.patientText;
    frame.birthDateCaption = texts(30, "Date of birth") + QLatin1Char(':');
    frame.birthDateText = birthDate;
    frame.physicianCaption = texts(11, "Physician") + QLatin1Char(':');
    frame.physicianText = request.physicianText;
    frame.printedCaption = texts(6, "Printed") + QStringLiteral(": ");
    frame.dateFormat = texts(236, "dd/MM/yyyy");
    const auto& brand = settings.brand;
    frame.companyLeft = {brand.companyName, brand.companyAddress, brand.companyEmail};
    frame.companyRight = {brand.companyName2, brand.companyAddress2, brand.companyEmail2};
    frame.leftPicture = brandPicture(settings.brandIndex + 2);
    frame.rightPicture = brandPicture(settings.brandIndex + 3);
    return frame;
}

QString dayCountText(const Row& row, QStringView column, const QString& format) {
    const double value = row.dayCount(column);
    return value == 0 ? QString() : fromDayCount(value).toString(format);
}

Outcome writeSummary(const TDMVesp& db, const TextLookup& texts,
                     const StandardReportRequest& request) {
    const std::optional<Row> examination = db.locateKey(u"Vizsgalat", request.vizsAz);
    if (!examination)
        return Failure{texts(1258, "There is no examination %1.").arg(request.vizsAz)};
    const std::optional<Row> patient = db.locateKey(u"Beteg", examination->integer(u"BetegAz"));
    const std::optional<Row> protocol = db.locateKey(u"VizsDay", request.vizsAz);
    const QString dateFormat = texts(236, "dd/MM/yyyy");
    const QString dateTimeFormat = texts(237, "dd/MM/yyyy HH:mm");
    const QString birthDate = patient && patient->dayCount(u"Szuldat") > 2
                                  ? dayCountText(*patient, u"Szuldat", dateFormat)
                                  : QString();

    const QList<std::pair<QString, QString>> lines{
        {texts(228, "Examination #").trimmed(), examination->text(u"VizsNev")},
        {texts(426, "Programmed at"), dayCountText(*examination, u"FelProgIdo", dateTimeFormat)},
        {texts(427, "Started at"), dayCountText(*examination, u"StartIdo", dateTimeFormat)},
        {texts(428, "Downloaded at"), dayCountText(*examination, u"LekerdIdo", dateTimeFormat)},
        {texts(430, "Protocol name"), protocol ? protocol->text(u"MerTervNev") : QString()},
        {texts(1221, "Measurements"),
         QString::number(db.count(u"MerErtek", {{QStringLiteral("VizsAz"), request.vizsAz}}))},
    };

    Report report;
    ReportPageFrame frame(report);
    frame.fill(frameTexts(request.settings, texts, request, birthDate));
    ReportBand& band = report.addBand(BandKind::Title, kLineHeight * (lines.size() + 1));
    double top = kLineHeight / 2;
    for (const auto& [caption, value] : lines) {
        band.addLabel(QRectF(0, top, kCaptionWidth, kLineHeight), caption + QLatin1Char(':'),
                      ReportFont{10, true});
        band.addLabel(QRectF(kCaptionWidth, top, report.bandWidth() - kCaptionWidth, kLineHeight),
                      value, ReportFont{10});
        top += kLineHeight;
    }
    return exportPdf(report.prepare(), request.pdfPath, frame.title().text);
}

} // namespace

StandardReportWriter examinationSummaryReport(const TDMVesp& db, const TextLookup& texts) {
    return [&db, texts](const StandardReportRequest& request) {
        return writeSummary(db, texts, request);
    };
}

} // namespace diurna
