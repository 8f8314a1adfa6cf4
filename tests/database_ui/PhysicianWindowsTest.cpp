// The physician list and details windows on a real SQLite database, with the scripted Dialogs.

#include "ClinicFixture.h"
#include "WindowTestMain.h"
#include "database/ui/Tbetegvalasztas.h"
#include "database/ui/Torvosadatok.h"
#include "database/ui/Torvosvalasztas.h"

#include <QPlainTextEdit>

using namespace diurna;
using namespace diurna::test;

namespace {

// Looks up a QLineEdit child of the window by its object name through child<>, so the tests can
// type into and read the details fields by name.
QLineEdit* field(const QWidget* window, const char* name) {
    return child<QLineEdit>(window, name);
}

// Types the three fields that OK requires, in the same order as the check in
// requiredFieldsAreCheckedInOrder: family name, first name, stamp number.
void fillPhysician(const Torvosadatok& details, const QString& family, const QString& first,
                   const QString& stamp) {
    type(field(&details, "txtVezetekNev"), family);
    type(field(&details, "txtKeresztNev"), first);
    type(field(&details, "txtPecsetszam"), stamp);
}

// These are the list window's buttons that act on an existing line. The tests expect all four
// disabled while the list is empty and enabled once it has a line.
const char* const kListCommands[] = {"btnAllocate", "btnOK", "btnEdit", "btnDelete"};

} // namespace

class PhysicianWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    // whenModal has to be set up before the click on btnNew, because that click opens the details
    // window modally and only returns after the scripted lambda has pressed OK.
    void aNewPhysicianGetsSettingsAndBecomesCurrentWithNoPatient() {
        ClinicFixture f;
        const int arany = f.addPhysician(QStringLiteral("Arany"));
        f.select(arany, f.addPatient(arany, QStringLiteral("Kiss")));
        Torvosvalasztas& list = f.windows.physicians();
        Torvosadatok& details = f.windows.physicianDetails();
        list.begin();
        list.show();
        // Before anything is added, the selected physician Arany is the current line.
        QCOMPARE(list.list()->currentItem()->text(1), QStringLiteral("Arany"));
        whenModal(&details, [&] {
            // The details window opens with the keyboard focus on the family name field.
            QCOMPARE(details.focusWidget(), field(&details, "txtVezetekNev"));
            fillPhysician(details, QStringLiteral("Bodnár"), QStringLiteral("Ödön"),
                          QStringLiteral("A-1234"));
            type(field(&details, "txtIntezet"), QStringLiteral("Városi Kórház"));
            click(&details, "btnOK");
        });
        click(&list, "btnNew");

        // The new row is found by its family name. The dereference relies on the OK above having
        // stored it.
        const Row doctor =
            *f.data->locate(u"VizsOrv", {{QStringLiteral("VezetekNev"), QStringLiteral("Bodnár")}});
        QCOMPARE(doctor.text(u"Intezet"), QStringLiteral("Városi Kórház"));
        // Saving a new physician also creates exactly one OrvBeallit row keyed by the new
        // physician's key.
        QCOMPARE(f.count("OrvBeallit", {{QStringLiteral("OrvAz"), doctor.key()}}), 1);
        QCOMPARE(f.data->selection().vizsOrvAz, doctor.key());
        // The new physician becomes current, and the patient that was selected for Arany is
        // cleared to -1.
        QCOMPARE(f.data->selection().betegAz, -1);
        // Column 1 holds family names. The other tests show the lines are ordered by that name,
        // not by when they were added.
        QCOMPARE(column(list.list(), 1),
                 (QStringList{QStringLiteral("Arany"), QStringLiteral("Bodnár")}));
        QCOMPARE(list.list()->currentItem()->text(1), QStringLiteral("Bodnár"));
        // The title joins message 11, the line count padded as "      2 ", and message 3.
        QCOMPARE(list.windowTitle(), f.message(11) + QStringLiteral("      2 ") + f.message(3));
    }

    // On an empty database all four commands start disabled. Adding the first physician enables
    // them and gives it its one settings row.
    void theFirstPhysicianEnablesTheListCommands() {
        ClinicFixture f;
        Torvosvalasztas& list = f.windows.physicians();
        Torvosadatok& details = f.windows.physicianDetails();
        list.begin();
        list.show();
        for (const char* name : kListCommands)
            QVERIFY2(!child<QWidget>(&list, name)->isEnabled(), name);
        whenModal(&details, [&] {
            fillPhysician(details, QStringLiteral("Arany"), QStringLiteral("Éva"),
                          QStringLiteral("1"));
            click(&details, "btnOK");
        });
        click(&list, "btnNew");
        for (const char* name : kListCommands)
            QVERIFY2(child<QWidget>(&list, name)->isEnabled(), name);
        QCOMPARE(f.count("OrvBeallit"), 1);
    }

    // Each row leaves the first still-missing required field empty and names the message number
    // and the field that should take focus. The checks run family name first, then first name,
    // then stamp number.
    void requiredFieldsAreCheckedInOrder_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("focus");
        // With all three fields empty, only the family name message is expected, so the check
        // stops at the first failure.
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << 63 << "txtVezetekNev";
        QTest::newRow("no first name") << "Arany"
                                       << ""
                                       << "1" << 64 << "txtKeresztNev";
        QTest::newRow("no stamp number") << "Arany"
                                         << "Éva"
                                         << "" << 91 << "txtPecsetszam";
    }
    void requiredFieldsAreCheckedInOrder() {
        QFETCH(QString, family);
        QFETCH(QString, first);
        QFETCH(QString, stamp);
        QFETCH(int, message);
        QFETCH(QString, focus);
        ClinicFixture f;
        Torvosadatok& details = f.windows.physicianDetails();
        QVERIFY(details.begin(Torvosadatok::NewPhysician));
        details.show();
        fillPhysician(details, family, first, stamp);
        // Focus is moved away first, so the later focus check proves that OK itself moved it to
        // the failing field.
        child<QWidget>(&details, "txtMegjegyzes")->setFocus();
        click(&details, "btnOK");
        // Exactly one message is shown, even when several fields are empty.
        QCOMPARE(f.dialogs.messageTexts(), QStringList{f.message(message)});
        QCOMPARE(details.focusWidget()->objectName(), focus);
        // A failed check keeps the window open and writes no physician row.
        QVERIFY(details.isVisible());
        QCOMPARE(f.count("VizsOrv"), 0);
        // Cancelling after a failed OK writes neither a physician nor a settings row.
        click(&details, "btnCancel");
        QCOMPARE(f.count("VizsOrv"), 0);
        QCOMPARE(f.count("OrvBeallit"), 0);
    }

    // The details window only has to be begun, not shown, for its field filters to act on typed
    // text.
    void aStampNumberWithASlashCannotBeTyped() {
        ClinicFixture f;
        Torvosadatok& details = f.windows.physicianDetails();
        QVERIFY(details.begin(Torvosadatok::NewPhysician));
        type(field(&details, "txtPecsetszam"), QStringLiteral("12/34"));
        // The slash is dropped as it is typed, so "12/34" ends up as "1234".
        QCOMPARE(field(&details, "txtPecsetszam")->text(), QStringLiteral("1234"));
        type(field(&details, "txtPecsetszam"), QStringLiteral("123456789012345678901234"));
        // The field keeps at most 20 characters, whatever length was typed.
        QCOMPARE(field(&details, "txtPecsetszam")->text().size(), 20);
    }

    // The details window opens on the current physician, so the lambda first checks that Arany's
    // data is loaded.
    void editingChangesTheCurrentPhysician() {
        ClinicFixture f;
        const int arany = f.addPhysician(QStringLiteral("Arany"));
        const int kiss = f.addPatient(arany, QStringLiteral("Kiss"));
        f.select(arany, kiss);
        Torvosadatok& details = f.windows.physicianDetails();
        whenModal(&details, [&] {
            QCOMPARE(field(&details, "txtVezetekNev")->text(), QStringLiteral("Arany"));
            type(field(&details, "txtMobil"), QStringLiteral("+36 30 123 4567"));
            click(&details, "btnOK");
        });
        // editPhysician opens the details window for the current physician and returns after the
        // scripted OK.
        f.windows.editPhysician();
        QCOMPARE(f.data->locateKey(u"VizsOrv", arany)->text(u"Mobil"),
                 QStringLiteral("+36 30 123 4567"));
        // Unlike a new physician, editing keeps the selected patient, and it creates no settings
        // row.
        QCOMPARE(f.data->selection().betegAz, kiss);
        QCOMPARE(f.count("OrvBeallit"), 0);
    }

    void clickingAPhysicianMakesItCurrentAndClearsThePatient() {
        ClinicFixture f;
        const int arany = f.addPhysician(QStringLiteral("Arany"));
        const int bodnar = f.addPhysician(QStringLiteral("Bodnár"));
        f.select(arany, f.addPatient(arany, QStringLiteral("Kiss")));
        Torvosvalasztas& list = f.windows.physicians();
        list.begin();
        list.show();
        // The window must be exposed before visualItemRect gives the geometry the mouse click
        // needs.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTreeWidget* lines = list.list();
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                          lines->visualItemRect(lines->topLevelItem(1)).center());
        // A single click on the second line makes Bodnár current and clears the patient, without
        // closing the list.
        QCOMPARE(f.data->selection().vizsOrvAz, bodnar);
        QCOMPARE(f.data->selection().betegAz, -1);
        // A double click on the first line chooses Arany and closes the list as accepted.
        doubleClick(lines, 0);
        QCOMPARE(f.data->selection().vizsOrvAz, arany);
        QVERIFY(!list.isVisible());
        QCOMPARE(list.result(), int(QDialog::Accepted));
    }

    // Zöld is added first, but Arany sorts first by name. So with no current physician, the list
    // preselects Arany's line and OK chooses it.
    void withNoPhysicianCurrentOkChoosesTheFirstLine() {
        ClinicFixture f;
        f.addPhysician(QStringLiteral("Zöld"));
        const int arany = f.addPhysician(QStringLiteral("Arany"));
        f.select(-1, -1);
        Torvosvalasztas& list = f.windows.physicians();
        list.begin();
        list.show();
        QVERIFY(list.list()->currentItem()->isSelected());
        click(&list, "btnOK");
        QCOMPARE(f.data->selection().vizsOrvAz, arany);
        QCOMPARE(list.result(), int(QDialog::Accepted));
    }

    void deletingTheCurrentPhysicianSelectsTheFirstRemaining() {
        ClinicFixture f;
        const int zold =
            f.addPhysician(QStringLiteral("Zöld"), QStringLiteral("Zoé"), QStringLiteral("3"));
        const int arany =
            f.addPhysician(QStringLiteral("Arany"), QStringLiteral("Ádám"), QStringLiteral("1"));
        const int molnar =
            f.addPhysician(QStringLiteral("Molnár"), QStringLiteral("Mária"), QStringLiteral("2"));
        // The settings row is created here so the test can check that deleting Molnár removes it.
        f.data->ensurePhysicianSettings(molnar);
        f.select(molnar, -1);
        Torvosvalasztas& list = f.windows.physicians();
        list.begin();
        list.show();
        // Answers are queued for the confirmation messages of the three deletes that follow.
        f.dialogs.messageAnswers = {DialogResult::Yes, DialogResult::Yes, DialogResult::Yes};
        click(&list, "btnDelete");
        // The confirmation reads message 90, a blank line, message 76 with the full name, a blank
        // line, and message 83 with the stamp number.
        QCOMPARE(
            f.dialogs.messages.last().lines,
            (QStringList{f.message(90), QString(), f.message(76) + QStringLiteral(": Molnár Mária"),
                         QString(), f.message(83) + QStringLiteral(": 2")}));
        // After the current physician is deleted, the first remaining line by name becomes
        // current: Arany, not Zöld.
        QCOMPARE(f.data->selection().vizsOrvAz, arany);
        QCOMPARE(f.count("OrvBeallit", {{QStringLiteral("OrvAz"), molnar}}), 0);
        QCOMPARE(column(list.list(), 1),
                 (QStringList{QStringLiteral("Arany"), QStringLiteral("Zöld")}));
        // Column 0 is a running line number, renumbered after the delete. Zöld's stamp is "3" but
        // it shows "2".
        QCOMPARE(column(list.list(), 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        click(&list, "btnDelete");
        QCOMPARE(f.data->selection().vizsOrvAz, zold);
        click(&list, "btnDelete");
        // Deleting the last physician leaves no current physician, and the empty list disables
        // every command again.
        QCOMPARE(f.data->selection().vizsOrvAz, -1);
        QCOMPARE(list.list()->topLevelItemCount(), 0);
        for (const char* name : kListCommands)
            QVERIFY2(!child<QWidget>(&list, name)->isEnabled(), name);
    }

    // Bodnár has the selected patient Kiss, and deleting Bodnár makes Arany current. Allocate then
    // lists the patients left without a physician; Kiss is the only one offered.
    void aDeletedPhysiciansPatientsCanBeTakenOver() {
        ClinicFixture f;
        const int arany = f.addPhysician(QStringLiteral("Arany"));
        const int bodnar = f.addPhysician(QStringLiteral("Bodnár"));
        const int kiss = f.addPatient(bodnar, QStringLiteral("Kiss"));
        f.select(bodnar, kiss);
        Torvosvalasztas& list = f.windows.physicians();
        Tbetegvalasztas& patients = f.windows.patients();
        list.begin();
        list.show();
        f.dialogs.messageAnswers = {DialogResult::Yes};
        click(&list, "btnDelete");
        QCOMPARE(f.data->selection().vizsOrvAz, arany);
        QStringList offered;
        whenModal(&patients, [&] {
            offered = column(patients.list(), 0);
            click(&patients, "btnEdit");
            click(&patients, "btnOK");
        });
        click(&list, "btnAllocate");
        QCOMPARE(offered, QStringList{QStringLiteral("Kiss")});
        // btnEdit followed by OK in the patient window moves Kiss over to the now current
        // physician, Arany.
        QCOMPARE(f.data->locateKey(u"Beteg", kiss)->integer(u"VizsOrvAz"), arany);
    }

    void longTextsAreCutToTheirColumns() {
        ClinicFixture f;
        // The family name and institute are chosen to be wider than their columns. The first name
        // and the 20-character stamp number are not.
        const QString family = QStringLiteral("Szentgyörgyváryné Hosszúnevű-Kovácsházy");
        const QString institute = QStringLiteral(
            "Semmelweis Egyetem Városmajori Szív- és Érgyógyászati Klinika Budapest");
        const int doctor = f.addPhysician(family, QStringLiteral("Eleonóra Krisztina"),
                                          QStringLiteral("12345678901234567890"));
        Row row = *f.data->locateKey(u"VizsOrv", doctor);
        row.setText(u"Intezet", institute);
        f.data->post(row);
        // Kiss sorts before the long name, so the long physician is on the second line, numbered
        // "2".
        f.addPhysician(QStringLiteral("Kiss"));
        Torvosvalasztas& list = f.windows.physicians();
        list.begin();
        const QFontMetrics metrics(list.list()->font());
        const QTreeWidgetItem* line = list.list()->topLevelItem(1);
        QCOMPARE(line->text(0), QStringLiteral("2"));
        // A cut text ends in "..." after a prefix of the full name. The cut texts stay strictly
        // under their column widths, while texts that are not cut may fill them exactly.
        QVERIFY(line->text(1).endsWith(QStringLiteral("...")));
        QVERIFY(family.startsWith(line->text(1).chopped(3)));
        QVERIFY(metrics.horizontalAdvance(line->text(1)) < Torvosvalasztas::kFamilyNameWidth);
        QVERIFY(metrics.horizontalAdvance(line->text(4)) < Torvosvalasztas::kInstituteWidth);
        QVERIFY(metrics.horizontalAdvance(line->text(2)) <= Torvosvalasztas::kFirstNameWidth);
        QVERIFY(metrics.horizontalAdvance(line->text(3)) <= Torvosvalasztas::kStampNumberWidth);
        // The tooltip of the cut column keeps the full family name.
        QCOMPARE(line->toolTip(1), family);
        QCOMPARE(list.list()->topLevelItem(0)->text(1), QStringLiteral("Kiss"));
    }
};

DIURNA_WINDOW_TEST_MAIN(PhysicianWindowsTest)
#include "PhysicianWindowsTest.moc"
