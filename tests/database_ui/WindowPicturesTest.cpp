// Pictures of the clinical windows with a small clinic in them, for checking their layout by eye:
//   DIURNA_SCREENSHOTS=DIR xvfb-run build/tests/database_ui_window_pictures_test
// DIURNA_SCREENSHOT_LANGUAGE=Hun.msg shows them in another language. Without DIURNA_SCREENSHOTS
// the test has nothing to do.

#include "ClinicFixture.h"
#include "database/DayCount.h"
#include "database/records/MedicationRecords.h"
#include "database/records/OfficeReadingRecords.h"
#include "database/ui/MedicationPanel.h"
#include "database/ui/TDiagnozis.h"
#include "database/ui/TbetegadatForm.h"
#include "database/ui/Tbetegvalasztas.h"
#include "database/ui/Torvosadatok.h"
#include "database/ui/Torvosvalasztas.h"
#include "database/ui/Tujgyogyszer.h"
#include "frame/WallClock.h"
#include "frame/ui/GuardedApplication.h"

#include <QDir>
#include <QTabWidget>
#include <cstdio>

using namespace diurna;
using namespace diurna::test;

namespace {

// The window is shown and exposed, then given 200 ms so painting settles before the grab. The
// picture is written as DIR/name.png, and its path is printed so the run lists every picture it
// made.
void save(QWidget* window, const QString& name) {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(200);
    const QString path = qEnvironmentVariable("DIURNA_SCREENSHOTS") + QLatin1Char('/') + name +
                         QStringLiteral(".png");
    QVERIFY(window->grab().save(path));
    std::printf("screenshot %s\n", qPrintable(path));
}

// The clinic holds three physicians, one with a name too long for its column, so the layout shows
// a cut line. Szabó has a long institute and two patients; Kiss has address, measures, birth date,
// complaint, two office readings and two medications, so every page has content.
void fillClinic(ClinicFixture& f) {
    const int szabo =
        f.addPhysician(QStringLiteral("Szabó"), QStringLiteral("Éva"), QStringLiteral("54321"));
    f.addPhysician(QStringLiteral("Szentgyörgyváryné Hosszúnevű-Kovácsházy"),
                   QStringLiteral("Eleonóra Krisztina"), QStringLiteral("HU-1234567890123456"));
    f.addPhysician(QStringLiteral("Arany"), QStringLiteral("Ádám"), QStringLiteral("11111"));
    Row row = *f.data->locateKey(u"VizsOrv", szabo);
    row.setText(u"Intezet", QStringLiteral("Semmelweis Egyetem Városmajori Szív- és Érgyógyászati "
                                           "Klinika"));
    f.data->post(row);
    const int kiss = f.addPatient(szabo, QStringLiteral("Kiss"), QStringLiteral("Anna"),
                                  QStringLiteral("123456788"));
    f.addPatient(szabo, QStringLiteral("Nagy"), QStringLiteral("Ödön"),
                 QStringLiteral("987654321"));
    Row patient = *f.data->locateKey(u"Beteg", kiss);
    patient.setText(u"Lakcim", QStringLiteral("Kossuth Lajos utca 12."));
    patient.setText(u"Varos", QStringLiteral("Pécs"));
    patient.setText(u"IranySzam", QStringLiteral("7621"));
    patient.setText(u"Magassag", QStringLiteral("180"));
    patient.setText(u"Suly", QStringLiteral("81"));
    patient.setInteger(u"Felkarkorfogat", 31);
    patient.setDateTime(u"Szuldat", wallClock(QDate(1961, 3, 7)));
    patient.setText(u"Panasz", QStringLiteral("Morning headaches for three weeks."));
    f.data->post(patient);
    addOfficeReading(*f.data, kiss, {142, 91, 74}, wallClock(QDate(2025, 8, 20), QTime(9, 10)));
    addOfficeReading(*f.data, kiss, {138, 88, 70}, wallClock(QDate(2025, 8, 21), QTime(9, 25)));
    storeNewMedication(*f.data, kiss, QStringLiteral("BISOPROLOL"), 1, QStringLiteral("5 mg"));
    storeNewMedication(*f.data, kiss, QStringLiteral("AMLODIPIN"), 1, QStringLiteral("10 mg"));
    // Szabó and Kiss are made current, because the edit windows and the medication window below
    // open on the current selection.
    f.select(szabo, kiss);
}

} // namespace

class WindowPicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void pictures() {
        // This skip covers a run where the variable is empty, so no pictures are written to a
        // folder named only by the relative path "/".
        if (qEnvironmentVariableIsEmpty("DIURNA_SCREENSHOTS"))
            QSKIP("DIURNA_SCREENSHOTS is not set");
        QDir().mkpath(qEnvironmentVariable("DIURNA_SCREENSHOTS"));
        const QString language = qEnvironmentVariable("DIURNA_SCREENSHOT_LANGUAGE");
        // Without a language setting, the pictures use Eng.msg.
        ClinicFixture f(language.isEmpty() ? QStringLiteral("Eng.msg") : language);
        fillClinic(f);

        Torvosvalasztas& physicians = f.windows.physicians();
        // Each window is hidden after its picture so it does not stay open behind the next one.
        physicians.begin();
        save(&physicians, QStringLiteral("physician-list"));
        physicians.hide();

        Torvosadatok& physician = f.windows.physicianDetails();
        // Edit mode opens on the current physician, Szabó.
        QVERIFY(physician.begin(Torvosadatok::EditPhysician));
        save(&physician, QStringLiteral("physician-details"));
        physician.hide();

        Tbetegvalasztas& patients = f.windows.patients();
        patients.begin(Tbetegvalasztas::Selection);
        save(&patients, QStringLiteral("patient-list"));
        patients.hide();

        TbetegadatForm& details = f.windows.patientDetails();
        QVERIFY(details.begin(TbetegadatForm::EditPatient));
        // The names follow the tab order, indices 0 to 3. The loop count of 4 must match this
        // array.
        const char* const pages[] = {"patient-details", "patient-history", "patient-readings",
                                     "patient-medication"};
        for (int page = 0; page < 4; ++page) {
            details.pages()->setCurrentIndex(page);
            save(&details, QLatin1String(pages[page]));
        }
        details.hide();

        Tujgyogyszer& medication = details.medication().newMedicationWindow();
        medication.begin(f.data->selection().betegAz);
        // Typing into the focused field makes the picture show the window with a search entered.
        QTest::keyClicks(medication.focusWidget(), QStringLiteral("bis"));
        save(&medication, QStringLiteral("new-medication"));
        medication.hide();

        // showOpinion reports whether the opinion window could be shown. Only then is its picture
        // taken.
        QVERIFY(f.windows.showOpinion());
        save(&f.windows.opinion(), QStringLiteral("opinion"));
        f.windows.opinion().hide();
    }
};

// The pictures are taken on whatever display is there (a virtual one under xvfb-run); the
// ordinary run stays offscreen.
int main(int argc, char** argv) {
    // Without a folder for the pictures there is nothing to do: the run says "skipped" (exit
    // code 77, which ctest reads so) rather than passing.
    if (qEnvironmentVariableIsEmpty("DIURNA_SCREENSHOTS")) {
        // ctest reads exit code 77 as "skipped".
        std::printf("skipped: DIURNA_SCREENSHOTS is not set\n");
        return 77;
    }
    // XDG_RUNTIME_DIR points at a fresh temporary folder before the application is created. The
    // folder is removed when main returns.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    GuardedApplication app(argc, argv);
    WindowPicturesTest test;
    // qExec runs the single pictures slot with the command-line options.
    return QTest::qExec(&test, argc, argv);
}

#include "WindowPicturesTest.moc"
