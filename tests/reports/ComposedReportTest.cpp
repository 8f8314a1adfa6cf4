// The report composer's documents on both database engines: which pages the standard report,
// the full report and a selection hold, in which order, the standard report as a PDF file
// without page numbers, and the patient report that opens them.

#include "reports/ComposedReport.h"

#include "AnalysisStoreTest.h"
#include "PdfProbe.h"
#include "ReportTestSupport.h"
#include "TestSession.h"
#include "analysis/ViewedExamination.h"
#include "database/DayCount.h"
#include "database/records/MedicationRecords.h"
#include "database/records/OfficeReadingRecords.h"
#include "frame/ConfigKeys.h"
#include "reports/PatientReport.h"
#include "reports/PdfExport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

namespace diurna::test {
namespace {

// U+00A0, the no-break space. In the complaints text it precedes each dated entry, and the patient
// report keeps only the newest entry with its mark.
const QChar kStamp{0x00A0};

// pageParts holds one part per page, so counting matches counts the pages of that part.
int pagesOf(const ComposedDocument& composed, ComposedPart part) {
    return int(std::count(composed.pageParts.begin(), composed.pageParts.end(), part));
}

// The parts in page order, each once.
std::vector<ComposedPart> partOrder(const ComposedDocument& composed) {
    // Collapses runs of equal neighbours. A part whose pages were split into two runs would appear
    // twice, so comparing the result with an expected list also shows that each part's pages are
    // contiguous.
    std::vector<ComposedPart> order;
    for (ComposedPart part : composed.pageParts)
        if (order.empty() || order.back() != part)
            order.push_back(part);
    return order;
}

// The charts drawn on the pages of a part (recorded drawings; brand pictures are images).
int chartsOf(const ComposedDocument& composed, ComposedPart part) {
    // Counts image items whose image is null on the pages of the part. These are the charts, since
    // brand pictures carry real images. pageParts is indexed by page number, so it must have one
    // entry per page.
    int charts = 0;
    for (int page = 0; page < composed.document.pageCount(); ++page) {
        if (composed.pageParts[size_t(page)] != part)
            continue;
        // std::get_if picks out the ImageItem alternative of each page item and yields null for
        // any other kind.
        for (const PageItem& item : composed.document.page(page).items)
            if (const auto* image = std::get_if<ImageItem>(&item); image && image->image.isNull())
                ++charts;
    }
    return charts;
}

// Parameterised over the database engine (see the last line). Each test gets one examination with
// a day of readings, its patient, and a viewed examination built once in SetUp.
class ComposedReports : public AnalysisStoreTest {
  protected:
    void SetUp() override {
        AnalysisStoreTest::SetUp();
        // The base SetUp may skip the test or fail fatally. Returning here avoids building a
        // session and readings on a database that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        session_ = makeSession(home());
        // 48 readings half an hour apart, starting at august(20, 9) and covering a full day.
        // Readings from 22:00 up to 05:30 count as asleep, which gives 16 asleep readings at
        // 112/66 and 32 awake readings at 141/84, all with a pulse of 70.
        for (int half = 0; half < 48; ++half) {
            const QDateTime time = august(20, 9).addSecs(half * 1800);
            const bool asleep = time.time().hour() >= 22 || time.time().hour() < 6;
            build().measurement(time, asleep ? 112 : 141, asleep ? 66 : 84, 70);
        }
        // The patient's key is read from the examination row's BetegAz field and used by the
        // patient report tests.
        patient_ = db().locateKey(u"Vizsgalat", exam)->integer(u"BetegAz");
        auto opened = ViewedExamination::open(db(), exam, measurementListTexts(*session_));
        ASSERT_TRUE(opened) << qPrintable(opened.error());
        // std::optional lets the viewed examination be built only after the readings exist,
        // because ViewedExamination::open needs them.
        viewed_.emplace(std::move(*opened));
    }

    // A fresh composition input for every call. The CV source is replaced by a stub page with the
    // text "CV of " and the patient, which the PDF test later finds on page 2.
    CompositionInput input() {
        CompositionInput in{*session_, db(), *viewed_, {}, true, august(21, 10)};
        // The CV report lives a floor above; a page of its own stands in for it here.
        in.sources.cvReport = [](const ReportSubject& subject) {
            ReportDocument document;
            ReportPage page;
            page.items.push_back(
                TextItem{QRectF(10, 10, 300, 20), QStringLiteral("CV of ") + subject.patientText});
            document.addPage(page);
            return document;
        };
        return in;
    }

    // Writes the switches into the session's configuration. standard() reads them back from there,
    // so a stored change takes effect on the next call.
    void store(const StandardReportSettings& settings) {
        ASSERT_TRUE(settings.write(session_->settings.configuration()));
    }

    // Reads the settings back from the configuration, fills the standard queues for the viewed
    // examination's segment, and composes them together with the parts the settings choose.
    ComposedDocument standard() {
        const StandardReportSettings settings =
            StandardReportSettings::read(session_->settings.configuration());
        PrintQueues queues;
        appendStandardQueues(queues, settings, composedSegment(*viewed_));
        return composeDocumentWithParts(input(), queues, standardParts(settings));
    }

    std::unique_ptr<Session> session_;
    std::optional<ViewedExamination> viewed_;
    int patient_ = 0;
    QTemporaryDir dir_;
};

TEST(StandardQueues, EveryKeyOnGivesStatisticsFindingsThirteenCurvesAndAllPeriods) {
    // Default-constructed settings have every switch on, the same as a configuration without an
    // STREP section.
    const StandardReportSettings settings; // no STREP section: every switch on
    PrintQueues queues;
    // The segment's three values are copied into every curve page as vizsAz, from and to, as the
    // loop below checks.
    appendStandardQueues(queues, settings, {7, 10.0, 11.0});
    ASSERT_EQ(queues.curves.size(), 15u);
    EXPECT_EQ(queues.curves[0].options, (CurveOptions{false, false, false, 0}));
    EXPECT_EQ(queues.curves[1].options, (CurveOptions{true, false, false, 0}));
    // Graf1-Graf6 in view mode 0, Graf7 left out beside the statistics row, Graf8-Graf14 in 1.
    EXPECT_EQ(queues.curves[2].options, (CurveOptions{true, false, false, 0}));
    EXPECT_EQ(queues.curves[7].options, (CurveOptions{true, false, true, 0}));
    EXPECT_EQ(queues.curves[8].options, (CurveOptions{true, false, false, 1}));
    EXPECT_EQ(queues.curves[14].options, (CurveOptions{true, true, true, 1}));
    for (const CurvePage& page : queues.curves) {
        EXPECT_EQ(page.period, AnalysisPeriod::All);
        EXPECT_EQ(page.vizsAz, 7);
        EXPECT_EQ(page.from, 10.0);
        EXPECT_EQ(page.to, 11.0);
    }
    // Four correlation pages, the last for the Special period. Sixteen histograms, where index 5
    // is the diastolic one for the Awake period.
    ASSERT_EQ(queues.correlations.size(), 4u);
    EXPECT_EQ(queues.correlations[3].period, AnalysisPeriod::Special);
    ASSERT_EQ(queues.histograms.size(), 16u);
    EXPECT_EQ(queues.histograms[5].period, AnalysisPeriod::Awake);
    EXPECT_EQ(queues.histograms[5].quantity, HistogramQuantity::Dia);

    // Turning statistics off keeps 15 curve pages but changes index 7 to all three options in mode
    // 0.
    StandardReportSettings noStatistics;
    noStatistics.statistics = false;
    PrintQueues withGraf7;
    appendStandardQueues(withGraf7, noStatistics, {7, 10.0, 11.0});
    ASSERT_EQ(withGraf7.curves.size(), 15u); // findings + Graf1-Graf14
    EXPECT_EQ(withGraf7.curves[7].options, (CurveOptions{true, true, true, 0}));
}

// The configuration's catalogue knows the 39 switches, so that `diurna-cli config get STREP ...`
// and every other reader of a key that was never written see the switch on.
TEST(StandardReportSettings, EverySwitchIsACatalogueKeyThatIsOnWhenMissing) {
    // Exactly 39 switches. Each is an Integer catalogue key with default "1", and the catalogue
    // holds no other STREP key (checked by the count below).
    const QStringList keys = StandardReportSettings::keys();
    ASSERT_EQ(keys.size(), 39);
    for (const QString& key : keys) {
        const std::optional<ConfigKey> entry = findConfigKey(QStringLiteral("STREP"), key);
        ASSERT_TRUE(entry) << qPrintable(key);
        EXPECT_EQ(entry->type, ConfigType::Integer) << qPrintable(key);
        EXPECT_STREQ(entry->defaultValue, "1") << qPrintable(key);
    }
    const auto strep = std::count_if(configKeys().begin(), configKeys().end(), [](const auto& k) {
        return QLatin1String(k.section) == QLatin1String("STREP");
    });
    EXPECT_EQ(strep, 39);

    // In a fresh home nothing is written, so Graf7 reads "1" from the catalogue default and the
    // settings read back equal the default. Writing all histograms off stores 0, for example under
    // Hist16, and reads back unchanged.
    TestHome home;
    const std::unique_ptr<Session> session = makeSession(home);
    Configuration& configuration = session->settings.configuration();
    EXPECT_EQ(configuration.text(QStringLiteral("STREP"), QStringLiteral("Graf7")),
              QStringLiteral("1"));
    EXPECT_EQ(StandardReportSettings::read(configuration), StandardReportSettings{});
    StandardReportSettings noHistograms;
    noHistograms.histograms.fill(false);
    ASSERT_TRUE(noHistograms.write(configuration));
    EXPECT_EQ(configuration.integer(QStringLiteral("STREP"), QStringLiteral("Hist16")), 0);
    EXPECT_EQ(StandardReportSettings::read(configuration), noHistograms);
}

// 48 curve pages = 2 modes × 4 periods × 6 option sets. With mode outermost, index 5 is the last
// option set of the first period, index 6 starts Awake, and index 24 (4 × 6) starts mode 1 at All.
TEST(StandardQueues, FullReportHoldsEveryPage) {
    const PrintQueues queues = fullReportQueues({3, 1.0, 2.0});
    ASSERT_EQ(queues.curves.size(), 48u);
    EXPECT_EQ(queues.correlations.size(), 4u);
    EXPECT_EQ(queues.histograms.size(), 16u);
    // Mode outermost, then period, then the six option sets ending with all three.
    EXPECT_EQ(queues.curves[5].options, (CurveOptions{true, true, true, 0}));
    EXPECT_EQ(queues.curves[6].period, AnalysisPeriod::Awake);
    EXPECT_EQ(queues.curves[6].options, (CurveOptions{true, false, false, 0}));
    EXPECT_EQ(queues.curves[24].options.mode, 1);
    EXPECT_EQ(queues.curves[24].period, AnalysisPeriod::All);
}

// Default settings give 15 curve pages, 4 correlation pages and 16 histogram charts, in the order
// listed.
TEST_P(ComposedReports, WithoutSettingsTheStandardReportHoldsEveryPartInOrder) {
    const ComposedDocument composed = standard();
    const std::vector<ComposedPart> expected{
        ComposedPart::Patient, ComposedPart::Cv,        ComposedPart::Correlation,
        ComposedPart::Curve,   ComposedPart::Histogram, ComposedPart::MeasurementList};
    EXPECT_EQ(partOrder(composed), expected);
    EXPECT_EQ(pagesOf(composed, ComposedPart::Curve), 15);
    EXPECT_EQ(pagesOf(composed, ComposedPart::Correlation), 4);
    EXPECT_EQ(chartsOf(composed, ComposedPart::Histogram), 16); // two a band: 8 bands
    EXPECT_EQ(pagesOf(composed, ComposedPart::Patient), 1);
    // The pages are numbered on across the parts, as on paper.
    for (const ReportPage& page : composed.document.pages())
        EXPECT_TRUE(page.numbered);
}

// With only Graf13 on (curves[12]) and statistics and findings off, one curve page remains, drawn
// with options {true, false, true, 1}. With findings alone, there is one Findings page and no
// Curve or Statistics pages. The stored switches must read back exactly.
TEST_P(ComposedReports, ChoicesDecideWhichReportPrintsTheCurveRows) {
    StandardReportSettings onlyGraf13;
    onlyGraf13.statistics = onlyGraf13.findings = false;
    onlyGraf13.curves.fill(false);
    onlyGraf13.curves[12] = true;
    store(onlyGraf13);
    ComposedDocument composed = standard();
    EXPECT_EQ(pagesOf(composed, ComposedPart::Curve), 1);
    PrintQueues queues;
    appendStandardQueues(queues, onlyGraf13, composedSegment(*viewed_));
    ASSERT_EQ(queues.curves.size(), 1u);
    EXPECT_EQ(queues.curves[0].options, (CurveOptions{true, false, true, 1}));

    StandardReportSettings findingsOnly = onlyGraf13;
    findingsOnly.curves.fill(false);
    findingsOnly.findings = true;
    store(findingsOnly);
    composed = standard();
    EXPECT_EQ(pagesOf(composed, ComposedPart::Findings), 1);
    EXPECT_EQ(pagesOf(composed, ComposedPart::Curve), 0);
    EXPECT_EQ(pagesOf(composed, ComposedPart::Statistics), 0);

    EXPECT_EQ(StandardReportSettings::read(session_->settings.configuration()), findingsOnly);
}

// The full report puts the measurement list before the curves, and the correlations after them,
// unlike the standard report.
TEST_P(ComposedReports, FullReportCounts) {
    const CompositionInput in = input();
    const ComposedDocument composed = composeDocumentWithParts(
        in, fullReportQueues(composedSegment(*viewed_)), fullReportParts());
    EXPECT_EQ(pagesOf(composed, ComposedPart::Curve), 48);
    EXPECT_EQ(pagesOf(composed, ComposedPart::Correlation), 4);
    EXPECT_EQ(chartsOf(composed, ComposedPart::Histogram), 16);
    const std::vector<ComposedPart> expected{
        ComposedPart::Patient, ComposedPart::Cv,          ComposedPart::MeasurementList,
        ComposedPart::Curve,   ComposedPart::Correlation, ComposedPart::Histogram};
    EXPECT_EQ(partOrder(composed), expected);
}

// The options tab's own two reports follow the measurement list: the guideline interpretation of
// the examination and the patient's examinations side by side, one page each.
TEST_P(ComposedReports, OptionsAddTheInterpretationAndTheSideBySidePage) {
    // No queues are passed, so only option parts appear. CV is off and the two option reports come
    // last: the interpretation second to last, then the comparison.
    ComposedOptions chosen;
    chosen.cv = false;
    chosen.interpretation = chosen.comparison = true;
    const ComposedDocument composed = composeDocumentWithParts(input(), {}, optionParts(chosen));
    const std::vector<ComposedPart> expected{ComposedPart::Patient, ComposedPart::MeasurementList,
                                             ComposedPart::Interpretation,
                                             ComposedPart::Comparison};
    EXPECT_EQ(partOrder(composed), expected);
    ASSERT_EQ(pagesOf(composed, ComposedPart::Interpretation), 1);
    ASSERT_EQ(pagesOf(composed, ComposedPart::Comparison), 1);
    const int last = composed.document.pageCount() - 1;
    const QStringList interpretation = pageTexts(composed.document.page(last - 1), last);
    EXPECT_TRUE(interpretation.contains(QStringLiteral("Guideline interpretation")));
    // Awake 141/84 over 32 readings, asleep 112/66 over 16.
    EXPECT_TRUE(interpretation.join(QLatin1Char('|')).contains(QStringLiteral("141.0/84.0 mmHg")));
    const ReportPage side = composed.document.page(last);
    EXPECT_EQ(side.orientation, QPageLayout::Landscape);
    const QStringList texts = pageTexts(side, last + 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("Examinations side by side")));
    EXPECT_TRUE(texts.contains(QStringLiteral("20/08/2025")));

    // Default options give only the patient page, the CV and the measurement list.
    EXPECT_EQ(optionParts(ComposedOptions{}),
              (std::vector<ComposedPart>{ComposedPart::Patient, ComposedPart::Cv,
                                         ComposedPart::MeasurementList}));
}

// The page number is the last word of the footer's "Printed:" line.
std::optional<int> footerNumber(const QString& layout) {
    // After "Printed:", a lazy run up to two or more spaces, then one to three digits ending the
    // line. Appending "\n" lets a footer on the last line match too. "Printed: x   3\n" gives 3,
    // and a line without a trailing number gives nullopt.
    static const QRegularExpression footer(
        QStringLiteral("Printed:[^\\n]*?\\s{2,}(\\d{1,3})\\s*\\n"));
    const auto match = footer.match(layout + QLatin1Char('\n'));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

TEST_P(ComposedReports, StandardPdfCarriesNoPageNumbersWherePaperDoes) {
    // Every curve and histogram off, only the first correlation, and no statistics. This leaves
    // the five pages counted below.
    StandardReportSettings small;
    small.curves.fill(false);
    small.histograms.fill(false);
    small.correlations = {true, false, false, false};
    small.statistics = false;
    store(small);
    const QString pdf = dir_.filePath(QStringLiteral("standard.pdf"));
    const Outcome written = exportStandardReportPdf(input(), {}, pdf);
    ASSERT_TRUE(written) << qPrintable(written ? QString() : written.error());
    const int pages = PdfProbe::pageCount(pdf);
    // patient, CV, measurement list, correlation, findings
    ASSERT_EQ(pages, 5);
    EXPECT_TRUE(PdfProbe::text(pdf, 2).contains(QStringLiteral("CV of Kiss Anna")));
    for (int page = 1; page <= pages; ++page) {
        const QString layout = PdfProbe::layoutText(pdf, page);
        const bool findings = page == pages;
        // Only the last page, the findings page, may carry a footer number in the exported file.
        EXPECT_EQ(footerNumber(layout).has_value(), findings) << page << qPrintable(layout);
    }

    // On paper (the same document as the preview shows it) each page has its number.
    PrintQueues queues;
    appendStandardQueues(queues, small, composedSegment(*viewed_));
    const QString paper = dir_.filePath(QStringLiteral("paper.pdf"));
    // The same switches composed through composeDocument and written with exportPdf. There page 3
    // does carry the number 3.
    ASSERT_TRUE(exportPdf(composeDocument(input(), queues, standardParts(small)), paper));
    EXPECT_EQ(footerNumber(PdfProbe::layoutText(paper, 3)), 3);

    // The side-by-side page, when chosen, is the file's last page, turned to landscape.
    small.comparison = true;
    store(small);
    ASSERT_TRUE(StandardReportSettings::read(session_->settings.configuration()).comparison);
    const QString withComparison = dir_.filePath(QStringLiteral("comparison.pdf"));
    ASSERT_TRUE(exportStandardReportPdf(input(), {}, withComparison));
    ASSERT_EQ(PdfProbe::pageCount(withComparison), 6);
    const QString last = PdfProbe::text(withComparison, 6);
    EXPECT_TRUE(last.contains(QStringLiteral("Examinations side by side"))) << qPrintable(last);
    EXPECT_TRUE(last.contains(QStringLiteral("20/08/2025"))) << qPrintable(last);

    // A file that cannot be written is a failure, and nothing is left.
    EXPECT_FALSE(exportStandardReportPdf(input(), {}, dir_.filePath(QStringLiteral("no/x.pdf"))));
}

TEST_P(ComposedReports, PatientReportPrintsNewestEntriesMeansAndTenMedications) {
    Row patient = *db().locateKey(u"Beteg", patient_);
    // Two complaint entries, each introduced by the stamp. Only the later one, "dizziness", is
    // expected in the report.
    patient.setText(u"Panasz", kStamp + QStringLiteral("01/08/2025:\nheadache\n") + kStamp +
                                   QStringLiteral("15/08/2025:\ndizziness"));
    patient.setText(u"Magassag", QStringLiteral("180"));
    patient.setText(u"Suly", QStringLiteral("81"));
    patient.setFlag(u"Neme", true);
    db().post(patient);
    // Office means from two readings: (130+141)/2 = 135.5 gives 135, 82.5 gives 82 and 72.5 gives
    // 72, so the halves are dropped. The date shown is the later reading's date.
    addOfficeReading(db(), patient_, {130, 80, 70}, august(1, 9));
    addOfficeReading(db(), patient_, {141, 85, 75}, august(2, 9));
    const char* drugs[] = {"LISINOPRIL", "ASPIRIN",   "METOPROLOL", "AMLODIPIN",
                           "BISOPROLOL", "RAMIPRIL",  "VALSARTAN",  "INDAPAMID",
                           "NEBIVOLOL",  "DOXAZOSIN", "FUROSEMID",  "ZOFENOPRIL"};
    // Twelve drugs are stored. In alphabetical order the first ten run from AMLODIPIN to RAMIPRIL,
    // so VALSARTAN and ZOFENOPRIL are the two left off.
    for (const char* drug : drugs)
        storeNewMedication(db(), patient_, QLatin1String(drug), 2, QStringLiteral("5 mg"));

    const PatientReportContent content = patientReportContent(
        db(), patient_, doctor, reportSubject(*session_, *viewed_), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(content.complaints,
              QStringLiteral(" ") + kStamp + QStringLiteral("15/08/2025: dizziness"));
    EXPECT_EQ(content.officeMeans, (OfficeReadingValues{135, 82, 72}));
    EXPECT_EQ(content.officeDate, QStringLiteral("02/08/2025"));
    // 81 kg at 180 cm: 81 / 1.8² = 81 / 3.24 = 25.00.
    EXPECT_EQ(content.bodyMassIndex, QStringLiteral("25.00"));
    ASSERT_EQ(content.medication.size(), 10u);
    EXPECT_EQ(content.medication.front().drug, QStringLiteral("AMLODIPIN"));
    EXPECT_EQ(content.medication.back().drug, QStringLiteral("RAMIPRIL"));
    EXPECT_EQ(content.medication.front().timesADay, QStringLiteral("2  x"));

    const QString pdf = dir_.filePath(QStringLiteral("patient.pdf"));
    ASSERT_TRUE(exportPdf(patientReportDocument(*session_, content, august(21, 10)), pdf));
    ASSERT_EQ(PdfProbe::pageCount(pdf), 1);
    const QString text = PdfProbe::text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("135/82 mmHg")));
    EXPECT_TRUE(text.contains(QStringLiteral("72/min")));
    EXPECT_TRUE(text.contains(QStringLiteral("dizziness")));
    EXPECT_FALSE(text.contains(QStringLiteral("headache")));
    EXPECT_TRUE(text.contains(QStringLiteral("Male")));
    EXPECT_FALSE(text.contains(QStringLiteral("ZOFENOPRIL")));
    EXPECT_FALSE(text.contains(QStringLiteral("VALSARTAN")));

    // Without readings there are no means to print.
    const PatientReportContent none =
        patientReportContent(db(), -1, doctor, {}, QStringLiteral("dd/MM/yyyy"));
    EXPECT_FALSE(none.officeMeans);
    EXPECT_TRUE(none.medication.empty());
}

// A patient without height, weight or office readings: the page leaves those places empty, as
// the patient window does, instead of printing a body-mass index of 0.00 or "0/0 mmHg 0/min".
TEST_P(ComposedReports, PatientReportLeavesMissingMeasuresEmpty) {
    // Each height/weight pair, including height "0", must give an empty BMI and no means. The page
    // still shows its labels but no "0.00", "0/0", "mmHg" or "/min".
    Row patient = *db().locateKey(u"Beteg", patient_);
    for (const auto& [height, weight] :
         {std::pair{"", "81"}, std::pair{"180", ""}, std::pair{"", ""}, std::pair{"0", "81"}}) {
        patient.setText(u"Magassag", QLatin1String(height));
        patient.setText(u"Suly", QLatin1String(weight));
        db().post(patient);
        // The row is located again after posting, so the next pair edits the stored row.
        patient = *db().locateKey(u"Beteg", patient_);
        const PatientReportContent content =
            patientReportContent(db(), patient_, doctor, reportSubject(*session_, *viewed_),
                                 QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(content.bodyMassIndex, QString()) << height << "/" << weight;
        EXPECT_FALSE(content.officeMeans);

        const QString pdf = dir_.filePath(QStringLiteral("bare.pdf"));
        ASSERT_TRUE(exportPdf(patientReportDocument(*session_, content, august(21, 10)), pdf));
        const QString text = PdfProbe::text(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("BMI")));
        EXPECT_TRUE(
            text.contains(QStringLiteral("blood pressure:"))); // "Office" prints as a ligature
        QStringList absent{QStringLiteral("\\b0\\.00\\b"), QStringLiteral("\\b0/0\\b"),
                           QStringLiteral("mmHg"), QStringLiteral("/min")};
        // A unit prints only beside its measure.
        if (QLatin1String(height).isEmpty())
            absent << QStringLiteral("\\bcm\\b");
        if (QLatin1String(weight).isEmpty())
            absent << QStringLiteral("\\bkg\\b");
        for (const QString& pattern : absent)
            EXPECT_FALSE(text.contains(QRegularExpression(pattern)))
                << qPrintable(pattern) << " in " << qPrintable(text);
    }
}

// Instantiates every TEST_P of ComposedReports once for each database engine.
DIURNA_ON_BOTH_BACKENDS(ComposedReports);

} // namespace
} // namespace diurna::test
