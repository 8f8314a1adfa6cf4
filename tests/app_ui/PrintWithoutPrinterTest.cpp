// The print entry points of the patient report and the report composer on a desktop whose print
// system names no printer: each shows message 70 and prints or previews nothing.

#include "PrintEntryFixture.h"
#include "WindowTestMain.h"
#include "frame/ui/PrinterCheck.h"
#include "reports/ui/Tprnall.h"

#include <QTemporaryDir>

using namespace diurna;
using namespace diurna::test;

namespace {

const QString kNoPrinter = QStringLiteral("No default printer is installed.");

} // namespace

class PrintWithoutPrinterTest : public QObject {
    Q_OBJECT

  private slots:
    void thePatientWindowsPrintButtonShowsMessage70() {
        QVERIFY(!hasDefaultPrinter());
        PrintingClinic clinic;
        int previews = -1;
        QStringList messages;
        clinic.inPatientWindow([&](QWidget* window) {
            childOf<QPushButton>(window, "btnPatientReport")->click();
            previews = int(ReportPreviewWindow::openWindows().size());
            messages = clinic.dialogs.messageTexts();
        });
        QCOMPARE(previews, 0);
        QCOMPARE(messages, QStringList{kNoPrinter});
    }

    void theViewersPrintReportOpensNoComposer() {
        PrintingClinic clinic;
        ModalWatch composer("prnall");
        QStringList messages;
        clinic.inViewer([&](QWidget* viewer) {
            childOf<QPushButton>(viewer, "btnPrintReport")->click();
            messages = clinic.dialogs.messageTexts();
        });
        QCOMPARE(messages, QStringList{kNoPrinter});
        QCOMPARE(composer.shown, 0);
    }

    // A composer that is open when the printer goes away: its Print checks again.
    void theComposersPrintShowsMessage70() {
        PrintingClinic clinic;
        QTemporaryDir folder;
        const ViewedExamination viewed = clinic.viewed();
        Tprnall composer(*clinic.run.session(), *clinic.run.data());
        composer.begin(viewed, {}, folder.filePath(QStringLiteral("Tmp.tmp")));
        childOf<QPushButton>(&composer, "btnStPrint")->click();
        QCOMPARE(clinic.dialogs.messageTexts(), QStringList{kNoPrinter});
        QVERIFY(ReportPreviewWindow::openWindows().isEmpty());
    }
};

// No print system answers: a closed loopback port stands for a desktop without printers,
// whatever this machine has set up.
int main(int argc, char** argv) {
    qputenv("CUPS_SERVER", "127.0.0.1:1");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("HOME", runtime.path().toUtf8());
    diurna::GuardedApplication app(argc, argv);
    PrintWithoutPrinterTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PrintWithoutPrinterTest.moc"
