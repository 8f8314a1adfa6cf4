// The print entry points of the patient report and the report composer on a desktop whose print
// system names a default printer (a private CUPS scheduler of the test's own): the patient
// window's print button reads the birth date first and previews the patient report; the viewer's
// "Print report" opens the composer, whose Print sends the standard report to the printer.

#include "PdfProbe.h"
#include "PrintEntryFixture.h"
#include "PrintServer.h"
#include "WindowTestMain.h"
#include "reports/StandardReportSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace diurna;
using namespace diurna::test;

namespace {

// What the patient window's print button did.
struct PrintAttempt {
    int previews = -1;
    QString shown;
    QStringList messages;
    bool focusOnBirthDate = false;
};

// Types `birthDate` (digits only: the input's mask adds the separators) and presses the print
// button. A null `birthDate` keeps what the window loaded.
PrintAttempt printFromPatientWindow(PrintingClinic& clinic, const QString& birthDate) {
    PrintAttempt attempt;
    clinic.dialogs.messages.clear();
    clinic.inPatientWindow([&](QWidget* window) {
        auto* birth = childOf<QLineEdit>(window, "txtSzuldat");
        if (!birthDate.isNull()) {
            birth->clear();
            QTest::keyClicks(birth, birthDate);
        }
        childOf<QPushButton>(window, "btnPatientReport")->click();
        const QList<ReportPreviewWindow*> open = ReportPreviewWindow::openWindows();
        attempt.previews = int(open.size());
        if (!open.isEmpty())
            attempt.shown = previewText(*open.first());
        attempt.messages = clinic.dialogs.messageTexts();
        attempt.focusOnBirthDate = window->focusWidget() == birth;
    });
    return attempt;
}

} // namespace

class PrintWithPrinterTest : public QObject {
    Q_OBJECT

  public:
    explicit PrintWithPrinterTest(const PrintServer& server) : server_(server) {}

  private slots:
    void thePatientWindowPreviewsThePatientReport() {
        PrintingClinic clinic;
        PrintAttempt attempt = printFromPatientWindow(clinic, QString());
        QCOMPARE(attempt.messages, QStringList());
        QCOMPARE(attempt.previews, 1);
        for (const char* text : {"Patient report", "Kiss Anna", "Szabó Éva", "07/03/1961"})
            QVERIFY2(attempt.shown.contains(QString::fromUtf8(text)), text);
        // Closing the patient window closed its preview.
        QTRY_VERIFY(ReportPreviewWindow::openWindows().isEmpty());

        // An input left at its empty mask prints the report without a birth date.
        attempt = printFromPatientWindow(clinic, QStringLiteral(""));
        QCOMPARE(attempt.messages, QStringList());
        QCOMPARE(attempt.previews, 1);
        QVERIFY(attempt.shown.contains(QStringLiteral("Kiss Anna")));
        QVERIFY(!attempt.shown.contains(QStringLiteral("1961")));
        QTRY_VERIFY(ReportPreviewWindow::openWindows().isEmpty());
    }

    void anUnreadableBirthDateShowsMessage67AndPrintsNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no such day") << "31021961";
        QTest::newRow("before 1900") << "07031899";
        QTest::newRow("year cut short") << "070319";
        QTest::newRow("month missing") << "07";
    }
    void anUnreadableBirthDateShowsMessage67AndPrintsNothing() {
        QFETCH(QString, typed);
        PrintingClinic clinic;
        const PrintAttempt attempt = printFromPatientWindow(clinic, typed);
        QCOMPARE(attempt.messages, QStringList{QStringLiteral("The date of birth is not valid.")});
        QCOMPARE(attempt.previews, 0);
        QVERIFY(attempt.focusOnBirthDate);
    }

    void theViewerOpensTheComposerWhosePrintReachesThePrinter() {
        PrintingClinic clinic;
        // A standard report of the patient report alone: one page on paper.
        StandardReportSettings patientOnly;
        patientOnly.setSwitches({});
        patientOnly.patientReport = true;
        QVERIFY(patientOnly.write(clinic.run.session()->settings.configuration()));
        int composers = 0;
        QString job;
        clinic.inViewer([&](QWidget* viewer) {
            whenModal("prnall", [&](QWidget* composer) {
                ++composers;
                childOf<QPushButton>(composer, "btnStPrint")->click();
                job = nextJob();
                static_cast<QDialog*>(composer)->reject();
            });
            childOf<QPushButton>(viewer, "btnPrintReport")->click();
        });
        QCOMPARE(composers, 1);
        QVERIFY(!job.isEmpty());
        QCOMPARE(PdfProbe::pageCount(job), 1);
        QVERIFY(PdfProbe::text(job).contains(QStringLiteral("Patient report")));
        QCOMPARE(clinic.dialogs.messageTexts(), QStringList());
    }

  private:
    // Waits for the printer's next job and returns the path of a copy of it (empty when none
    // came).
    QString nextJob() {
        if (!QTest::qWaitFor([this] { return QFile::exists(server_.jobFile()); }, 20000))
            return {};
        const QString copy = jobs_.filePath(QStringLiteral("job%1.pdf").arg(++jobCount_));
        if (!QFile::copy(server_.jobFile(), copy) || !QFile::remove(server_.jobFile()))
            return {};
        return copy;
    }

    const PrintServer& server_;
    QTemporaryDir jobs_;
    int jobCount_ = 0;
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // The user's own printer choices (~/.cups) stay out of the test.
    qputenv("HOME", runtime.path().toUtf8());
    diurna::GuardedApplication app(argc, argv);
    PrintServer server;
    if (!server.start()) {
        qCritical("The test's print server did not start: %s", qPrintable(server.error()));
        return 1;
    }
    // Before anything asks the print system: it reads the server's address once.
    qputenv("CUPS_SERVER", server.address().toUtf8());
    PrintWithPrinterTest test(server);
    return QTest::qExec(&test, argc, argv);
}

#include "PrintWithPrinterTest.moc"
