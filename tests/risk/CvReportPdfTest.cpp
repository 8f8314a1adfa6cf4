// The CV report painted: one page with the frame and every line of its content, as a reader of
// the PDF file sees it, in English, Hungarian and Czech.

#include "PdfProbe.h"
#include "RiskStoreTest.h"
#include "TestSession.h"
#include "reports/PdfExport.h"
#include "risk/CvReportPage.h"
#include "risk/RiskFactorRecords.h"
#include "risk/TcvrepForm.h"

#include <QProcess>
#include <QTemporaryDir>

namespace diurna::test {
namespace {

const QDate kToday(2025, 8, 20);

// The lines of a page as a reader sees them (pdftotext keeping the layout), blanks collapsed
// and the fonts' ligatures written out.
QStringList layoutLines(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                   QStringLiteral("-")});
    if (!process.waitForFinished(60000))
        return {};
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    text.replace(QChar(0xFB01), QStringLiteral("fi")).replace(QChar(0xFB02), QStringLiteral("fl"));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    }
    return lines;
}

class CvReportPdfTest : public RiskStoreTest {
  protected:
    // A patient with everything on the page, the longest texts included.
    void fill() {
        reading(QDate(2025, 3, 1), 141);
        reading(QDate(2025, 3, 1), 138, 10);
        laboratory(QDate(2025, 2, 1), 5.5, 1.3);
        Row lab = *db().locate(u"Labor", {{QStringLiteral("BetegAz"), patient}});
        lab.setReal(u"Vizelet_mikroalbumin", 12.5);
        lab.setText(u"Vizelet_mikroalb_mertegys", QStringLiteral("mg/mmol kreatinin"));
        db().post(lab);
        Row profile = riskFactorRowOf(db(), patient);
        profile.setFlag(u"Korai_cardiovasc_betegseg", true);
        profile.setFlag(u"Vesebetegseg_volt", true);
        profile.setText(u"Vesebet_egyeb", QStringLiteral("Policisztás vese, 2x"));
        profile.setInteger(u"Dohanyzas", 2);
        profile.setInteger(u"Alkohol", 1);
        db().post(profile);
    }

    // The page in `language` exported as PDF; the content it was painted from.
    CvReportContent exported(const QString& language, const QString& path) {
        const std::unique_ptr<Session> session = makeSession(home(), language);
        TcvrepForm report(*session, db());
        report.SetCvReportHeader(cvReportHeaderOfSelection(db(), session->texts.message(73)));
        const CvReportContent content = report.prepare(kToday);
        const ReportDocument document =
            cvReportDocument(*session, content, QDateTime(kToday, QTime(14, 5), Qt::UTC));
        EXPECT_EQ(document.pageCount(), 1);
        EXPECT_TRUE(exportPdf(document, path, content.title));
        return content;
    }

    QTemporaryDir dir;
};

TEST_P(CvReportPdfTest, OnePageWithEveryLineInOrder) {
    fill();
    for (const char* language : {"Eng.msg", "Hun.msg", "Cze.msg"}) {
        SCOPED_TRACE(language);
        const QString path = keptPicturePath(
            dir.path(), QStringLiteral("cv-report-%1.pdf").arg(QString::fromLatin1(language)));
        const CvReportContent content = exported(QString::fromLatin1(language), path);
        ASSERT_EQ(PdfProbe::pageCount(path), 1);
        // Every line of the body on a line of its own, in order: caption, value and unit.
        const QStringList shown = layoutLines(path);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.first(), content.title);
        qsizetype at = 0;
        for (const CvReportLine& line : content.lines) {
            const qsizetype found = shown.indexOf(line.text().simplified(), at);
            EXPECT_GE(found, at) << line.text().toStdString();
            at = std::max(at, found + 1);
        }
        // The identification band of the frame.
        const QString text = PdfProbe::text(path, 1);
        for (const QString& header :
             {content.patientText, content.birthDateText, content.physicianText})
            EXPECT_TRUE(text.contains(header)) << header.toStdString();
    }
}

TEST_P(CvReportPdfTest, MissingDataStillGiveTheWholePage) {
    const QString path = keptPicturePath(dir.path(), QStringLiteral("cv-report-empty.pdf"));
    const CvReportContent content = exported(QStringLiteral("Eng.msg"), path);
    ASSERT_EQ(PdfProbe::pageCount(path), 1);
    const QString text = PdfProbe::text(path, 1).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("The risk cannot be calculated: some data are "
                                             "missing.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Last laboratory date: -")));
    EXPECT_TRUE(text.contains(QStringLiteral("Family history:")));
}

DIURNA_ON_BOTH_BACKENDS(CvReportPdfTest);

} // namespace
} // namespace diurna::test
