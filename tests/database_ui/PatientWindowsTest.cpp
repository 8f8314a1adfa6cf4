// The patient list and the patient details window on a real SQLite database, with the scripted
// Dialogs answering every question.

#include "ClinicFixture.h"
#include "WindowTestMain.h"
#include "database/DayCount.h"
#include "database/ui/DateStampedEdit.h"
#include "database/ui/OfficeReadingsPanel.h"
#include "database/ui/PlainText.h"
#include "database/ui/TbetegadatForm.h"
#include "database/ui/Tbetegvalasztas.h"
#include "database/ui/Torvosvalasztas.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace diurna;
using namespace diurna::test;

namespace {

// The digits a user types into the date-of-birth input for that day, month and year.
QString typedDate(const BirthDateLayout& layout, int day, int month, int year) {
    // Each part is zero-padded to a fixed width, so day 7 becomes "07" and month 3 becomes "03".
    // The year is padded to four digits, which gives eight digits in all for the input to take
    // without separators.
    const QString d = QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
    const QString m = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    const QString y = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    // The order comes from the form's own layout, so the typed digits match the date order of
    // whatever program language is loaded.
    switch (layout.order()) {
    case BirthDateLayout::Order::DayMonthYear:
        return d + m + y;
    case BirthDateLayout::Order::MonthDayYear:
        return m + d + y;
    case BirthDateLayout::Order::YearMonthDay:
        return y + m + d;
    }
    // Reached only for an order outside the three cases, and it then yields empty text.
    return {};
}

// Rows that belong to a patient in every table, and the tables to count them in.
struct PatientRows {
    // Keys of the two examinations created for each patient; they stay -1 until fillEveryTable
    // writes them.
    int examinations[2] = {-1, -1};
};

// Puts at least one row for the patient into each patient-keyed table, plus two examinations. Each
// examination gets a day row, a period row, three measurement values and a print row. The drug row
// is shared between patients, so a deletion can be shown to leave it alone.
PatientRows fillEveryTable(ClinicFixture& f, int physician, int patient, int drug) {
    const QVariant p = patient;
    f.post("rendintvernyomas",
           {{QStringLiteral("BetegAzon"), p}, {QStringLiteral("Systole"), 120}});
    f.post("Labor", {{QStringLiteral("BetegAz"), p}, {QStringLiteral("Koleszterin"), 5.2}});
    f.post("betegdozis", {{QStringLiteral("BetegAz"), p}, {QStringLiteral("GyogyszAzon"), drug}});
    f.post("betegadatok", {{QStringLiteral("BetegAzon"), p}});
    f.post("MerTerv", {{QStringLiteral("BetegAz"), p}});
    PatientRows rows;
    // The reference binds to each array slot, so the new examination key is written back into
    // rows.
    for (int& v : rows.examinations) {
        v = f.post("Vizsgalat", {{QStringLiteral("VizsOrvAz"), physician},
                                 {QStringLiteral("BetegAz"), p},
                                 {QStringLiteral("MuszTipus"), QStringLiteral("D")}})
                .key();
        // These child rows hang off the examination key, not the patient, so deleting a patient
        // has to reach them through its examinations.
        f.post("VizsDay", {{QStringLiteral("VizsAz"), v}});
        f.post("Napszak", {{QStringLiteral("VizsAz"), v}, {QStringLiteral("Esemeny"), 5}});
        for (int n = 1; n <= 3; ++n)
            f.post("MerErtek", {{QStringLiteral("VizsAz"), v}, {QStringLiteral("MeresSzam"), n}});
        f.post("VSVGprntemp", {{QStringLiteral("Vizsaz"), v}});
    }
    return rows;
}

// How many rows of the patient each table holds.
QList<int> rowsOf(const ClinicFixture& f, int patient, const PatientRows& rows) {
    // The order is fixed because whole lists are compared, so both patients are counted in the
    // same table order. With two examinations the list holds 7 patient-level counts plus 4 per
    // examination, 15 in all.
    QList<int> counts;
    counts << f.count("Beteg", {{QStringLiteral("BetegAz"), patient}})
           << f.count("rendintvernyomas", {{QStringLiteral("BetegAzon"), patient}})
           << f.count("Labor", {{QStringLiteral("BetegAz"), patient}})
           << f.count("betegdozis", {{QStringLiteral("BetegAz"), patient}})
           << f.count("betegadatok", {{QStringLiteral("BetegAzon"), patient}})
           << f.count("MerTerv", {{QStringLiteral("BetegAz"), patient}})
           << f.count("Vizsgalat", {{QStringLiteral("BetegAz"), patient}});
    // Counted by examination key because these tables carry no patient column.
    for (int v : rows.examinations)
        counts << f.count("VizsDay", {{QStringLiteral("VizsAz"), v}})
               << f.count("Napszak", {{QStringLiteral("VizsAz"), v}})
               << f.count("MerErtek", {{QStringLiteral("VizsAz"), v}})
               << f.count("VSVGprntemp", {{QStringLiteral("Vizsaz"), v}});
    return counts;
}

// Looks a line edit up by its object name below the given window.
QLineEdit* field(const QWidget* window, const char* name) {
    return child<QLineEdit>(window, name);
}

// Fills the three fields the form requires, in the same order the required-field check walks them.
void fillNames(const TbetegadatForm& details, const QString& family, const QString& first,
               const QString& tajszam) {
    type(field(&details, "txtVezetekNev"), family);
    type(field(&details, "txtKeresztNev"), first);
    type(field(&details, "txtTajszam"), tajszam);
}

} // namespace

// Each slot builds its own ClinicFixture, so every test starts from a fresh database and a fresh
// list of scripted answers. Windows are taken from the fixture and driven through clicks and typed
// keys.
class PatientWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void deletingTheOnlyPatientEmptiesAndDisablesTheList() {
        ClinicFixture f;
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        // The patient is made current before the list opens, so Delete has a target without a row
        // being clicked.
        f.select(doctor, f.addPatient(doctor, QStringLiteral("Kiss")));
        Tbetegvalasztas& list = f.windows.patients();
        list.begin(Tbetegvalasztas::Selection);
        list.show();
        QCOMPARE(column(list.list(), 0), QStringList{QStringLiteral("Kiss")});
        // The title ends in the patient count padded with leading spaces, then a message text; the
        // same check after the deletion expects 0.
        QVERIFY(list.windowTitle().endsWith(QStringLiteral("      1 ") + f.message(4)));

        // The next question consumes the scripted answers in order, and No must leave the row in
        // place.
        f.dialogs.messageAnswers = {DialogResult::No};
        click(&list, "btnDelete");
        QCOMPARE(f.count("Beteg"), 1);

        f.dialogs.messageAnswers = {DialogResult::Yes};
        click(&list, "btnDelete");
        // The confirmation lines are a heading message, the patient's full name after its label
        // and the identification number after its label, with blank lines as separators.
        QCOMPARE(
            f.dialogs.messages.last().lines,
            (QStringList{f.message(81), QString(), f.message(76) + QStringLiteral(": Kiss Anna"),
                         QString(), f.message(29) + QStringLiteral(": 111111110"), QString()}));
        QCOMPARE(f.count("Beteg"), 0);
        QCOMPARE(list.list()->topLevelItemCount(), 0);
        // With no rows left, the buttons that need a current patient turn off, the search controls
        // are hidden and the selection falls back to -1.
        for (const char* name : {"btnOK", "btnEdit", "btnDelete"})
            QVERIFY2(!child<QWidget>(&list, name)->isEnabled(), name);
        QVERIFY(!child<QWidget>(&list, "txtSearch")->isVisible());
        QVERIFY(!child<QWidget>(&list, "cbSearchBy")->isVisible());
        QCOMPARE(f.data->selection().betegAz, -1);
        QVERIFY(list.windowTitle().endsWith(QStringLiteral("      0 ") + f.message(4)));
    }

    void deletingAPatientRemovesExactlyItsRows() {
        ClinicFixture f;
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        const int drug =
            f.post("gyogyszer", {{QStringLiteral("Gyogysznev"), QStringLiteral("ASPIRIN")}}).key();
        const int kiss = f.addPatient(doctor, QStringLiteral("Kiss"));
        const int nagy = f.addPatient(doctor, QStringLiteral("Nagy"));
        const PatientRows kissRows = fillEveryTable(f, doctor, kiss, drug);
        const PatientRows nagyRows = fillEveryTable(f, doctor, nagy, drug);
        const QList<int> nagyBefore = rowsOf(f, nagy, nagyRows);
        // Guards the test itself: each counted table must hold a row for the patient, or a zero
        // after deletion would prove nothing.
        QVERIFY(!rowsOf(f, kiss, kissRows).contains(0));
        f.select(doctor, kiss);

        Tbetegvalasztas& list = f.windows.patients();
        list.begin(Tbetegvalasztas::Selection);
        list.show();
        f.dialogs.messageAnswers = {DialogResult::Yes};
        click(&list, "btnDelete");

        // All 15 counts of the deleted patient drop to zero, including the rows that hang off its
        // examinations.
        QCOMPARE(rowsOf(f, kiss, kissRows), QList<int>(nagyBefore.size(), 0));
        // The other patient's rows are untouched, and the shared drug row survives.
        QCOMPARE(rowsOf(f, nagy, nagyRows), nagyBefore);
        QCOMPARE(f.count("gyogyszer"), 1);
        // The first remaining patient is the current one.
        QCOMPARE(column(list.list(), 0), QStringList{QStringLiteral("Nagy")});
        QCOMPARE(f.data->selection().betegAz, nagy);
    }

    void aNewPatientIsStoredAndBecomesCurrent() {
        ClinicFixture f;
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        f.select(doctor, f.addPatient(doctor, QStringLiteral("Kiss")));
        Tbetegvalasztas& list = f.windows.patients();
        TbetegadatForm& details = f.windows.patientDetails();
        list.begin(Tbetegvalasztas::Selection);
        list.show();
        // whenModal registers steps to run once the details window is up. The btnNew click below
        // opens that window, so the steps must be registered before the click.
        whenModal(&details, [&] {
            // While a new patient is being entered there is no current patient, and focus starts
            // on the family name.
            QCOMPARE(f.data->selection().betegAz, -1);
            QCOMPARE(details.focusWidget(), field(&details, "txtVezetekNev"));
            fillNames(details, QStringLiteral("Bodnár"), QStringLiteral("Ödön"),
                      QStringLiteral("123456788"));
            type(field(&details, "txtVaros"), QStringLiteral("Pécs"));
            child<QAbstractButton>(&details, "rbMale")->click();
            type(field(&details, "txtFelkarkorfogat"), QStringLiteral("31"));
            click(&details, "btnOK");
        });
        click(&list, "btnNew");

        QCOMPARE(column(list.list(), 0),
                 (QStringList{QStringLiteral("Bodnár"), QStringLiteral("Kiss")}));
        // Found by family name because the form creates the key. The result is dereferenced, so
        // the row must exist.
        const Row stored =
            *f.data->locate(u"Beteg", {{QStringLiteral("VezetekNev"), QStringLiteral("Bodnár")}});
        // The new patient belongs to the physician who was selected when it was created.
        QCOMPARE(stored.integer(u"VizsOrvAz"), doctor);
        QCOMPARE(stored.text(u"Varos"), QStringLiteral("Pécs"));
        QVERIFY(stored.flag(u"Neme"));
        // Hibaismetles ends up set although the steps never touch it.
        QVERIFY(stored.flag(u"Hibaismetles"));
        QCOMPARE(stored.integer(u"Felkarkorfogat"), 31);
        // Saving makes the new row current, both in the shared selection and in the list, which
        // shows it first in alphabetical order.
        QCOMPARE(f.data->selection().betegAz, stored.key());
        QCOMPARE(list.list()->currentItem()->text(0), QStringLiteral("Bodnár"));
    }

    void cancellingANewPatientRemovesItsRow() {
        ClinicFixture f;
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        const int kiss = f.addPatient(doctor, QStringLiteral("Kiss"));
        f.select(doctor, kiss);
        Tbetegvalasztas& list = f.windows.patients();
        TbetegadatForm& details = f.windows.patientDetails();
        list.begin(Tbetegvalasztas::Selection);
        list.show();
        whenModal(&details, [&] {
            fillNames(details, QStringLiteral("Új"), QStringLiteral("Beteg"), QStringLiteral("1"));
            // An office reading needs the patient stored first.
            details.pages()->setCurrentIndex(2);
            // The first click switches the reading panel into entry and the second stores the
            // typed values. Storing needs a patient key, so the patient row is written before OK
            // is pressed.
            click(&details, "btnNewReading");
            type(field(&details, "txtSystole"), QStringLiteral("130"));
            type(field(&details, "txtDiastole"), QStringLiteral("85"));
            type(field(&details, "txtPulzus"), QStringLiteral("72"));
            click(&details, "btnNewReading");
            // There are now two patients: the existing one and the half-entered one written for
            // the reading.
            QCOMPARE(f.count("Beteg"), 2);
            QCOMPARE(f.count("rendintvernyomas"), 1);
            // Yes keeps the window open; No drops the patient.
            f.dialogs.messageAnswers = {DialogResult::Yes, DialogResult::No};
            // Each Cancel click consumes one scripted answer in order, so a second click is needed
            // to reach the No.
            click(&details, "btnCancel");
            QVERIFY(details.isVisible());
            click(&details, "btnCancel");
        });
        click(&list, "btnNew");

        // Both questions used the same message. After the drop, the patient who was current before
        // is current again.
        QCOMPARE(f.dialogs.messageTexts(), QStringList(2, f.message(288)));
        QCOMPARE(f.count("Beteg"), 1);
        QCOMPARE(f.count("rendintvernyomas"), 0);
        QCOMPARE(f.data->selection().betegAz, kiss);
        QCOMPARE(column(list.list(), 0), QStringList{QStringLiteral("Kiss")});
    }

    // Each row gives the date parts to type, whether OK accepts them, and the day count expected
    // in the stored row.
    void dateOfBirth_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("stored");
        // Year 0 means nothing is typed, and the missing date is expected to be stored as 1.0.
        QTest::newRow("empty") << 0 << 0 << 0 << true << 1.0;
        // For refused rows the 0.0 is never compared, because the test returns before reading any
        // stored value.
        QTest::newRow("1899") << 31 << 12 << 1899 << false << 0.0;
        QTest::newRow("no such day") << 31 << 2 << 1990 << false << 0.0;
        QTest::newRow("valid") << 7 << 3 << 1961 << true << toDayCount(QDate(1961, 3, 7));
        // Midnights that a daylight-saving change skipped (Europe/Budapest): still a birthday.
        for (const QDate& day : {QDate(1981, 3, 29), QDate(1954, 5, 23), QDate(1983, 3, 27)})
            QTest::newRow(qPrintable(day.toString(Qt::ISODate)))
                << day.day() << day.month() << day.year() << true << toDayCount(day);
    }
    void dateOfBirth() {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(bool, accepted);
        QFETCH(double, stored);
        ClinicFixture f;
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        f.select(doctor, -1);
        TbetegadatForm& details = f.windows.patientDetails();
        // begin returns false when the form cannot start, and QVERIFY then ends the test.
        QVERIFY(details.begin(TbetegadatForm::NewPatient));
        details.show();
        fillNames(details, QStringLiteral("Kiss"), QStringLiteral("Anna"), QStringLiteral("1"));
        QLineEdit* birth = field(&details, "txtSzuldat");
        // Cleared first so the typed digits replace any text already in the field.
        birth->clear();
        // Skipped for the empty row, which leaves the field blank.
        if (year)
            QTest::keyClicks(birth, typedDate(details.birthDateLayout(), day, month, year));
        // Another page is shown before OK, which shows that a rejected date pulls focus back to
        // the header field whatever page is visible.
        details.pages()->setCurrentIndex(1);
        click(&details, "btnOK");

        // A refused date shows one message and keeps the window open with focus on the date field.
        // No patient is written.
        if (!accepted) {
            QCOMPARE(f.dialogs.messageTexts(), QStringList{f.message(67)});
            QVERIFY(details.isVisible());
            QCOMPARE(details.focusWidget(), birth);
            QCOMPARE(f.count("Beteg"), 0);
            return;
        }
        QVERIFY(f.dialogs.messages.isEmpty());
        QVERIFY(!details.isVisible());
        // The saved patient is the current one, so its key comes from the selection.
        const Row patient = *f.data->locateKey(u"Beteg", f.data->selection().betegAz);
        QCOMPARE(patient.dayCount(u"Szuldat"), stored);
        // Shown again as typed, or empty for the missing date.
        QVERIFY(details.begin(TbetegadatForm::EditPatient));
        // The shown text is parsed with the form's own layout, so the check holds for any date
        // order.
        QCOMPARE(details.birthDateLayout().read(birth->displayText()),
                 year ? std::optional<QDate>(QDate(year, month, day)) : kMissingBirthDate);
        // After all non-digits are stripped, the field is empty exactly when no year was typed.
        QCOMPARE(birth->text().remove(QRegularExpression(QStringLiteral("\\D"))).isEmpty(), !year);
    }

    // The birth date and the readings are written in the program's language, whatever the
    // desktop's own short format is.
    void datesFollowTheProgramLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("birth");
        // Each catalog name selects a language, and the expected text is the birth date in that
        // language's order and separators.
        QTest::newRow("English") << "Eng.msg"
                                 << "07/03/1961";
        QTest::newRow("Hungarian") << "Hun.msg"
                                   << "1961.03.07";
        QTest::newRow("Czech") << "Cze.msg"
                               << "07.03.1961";
    }
    void datesFollowTheProgramLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, birth);
        // The fixture opens with the given message catalog.
        ClinicFixture f(language);
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        const int kiss = f.addPatient(doctor, QStringLiteral("Kiss"));
        // The birth date and a reading are written straight into the database, so the form only
        // has to display them.
        Row patient = *f.data->locateKey(u"Beteg", kiss);
        patient.setDayCount(u"Szuldat", toDayCount(QDate(1961, 3, 7)));
        f.data->post(patient);
        Row reading = f.data->append(QStringLiteral("rendintvernyomas"));
        reading.setValue(u"BetegAzon", kiss);
        reading.setDayCount(u"MeresDatuma", toDayCount(QDate(2026, 3, 29)));
        // Structured bindings over pairs; the column names are Latin-1 literals, converted to
        // QString for setValue.
        for (const auto& [column, value] : {std::pair{"Systole", 120}, {"Diastole", 80}})
            reading.setValue(QString::fromLatin1(column), value);
        f.data->post(reading);
        f.select(doctor, kiss);
        TbetegadatForm& details = f.windows.patientDetails();
        QVERIFY(details.begin(TbetegadatForm::EditPatient));
        QCOMPARE(field(&details, "txtSzuldat")->displayText(), birth);
        auto* readings = child<QTreeWidget>(&details, "lbRendInt");
        // The reading's date uses the date format that the message catalog supplies, not the
        // desktop's.
        QCOMPARE(readings->topLevelItem(0)->text(0), QDate(2026, 3, 29).toString(f.message(73)));
    }

    // The side-by-side button opens the patient's examinations once a floor above wires it in.
    void theExaminationsButtonHandsOverTheStoredPatient() {
        ClinicFixture f;
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        const int kiss = f.addPatient(doctor, QStringLiteral("Kiss"));
        f.select(doctor, kiss);
        TbetegadatForm& details = f.windows.patientDetails();
        QVERIFY(details.begin(TbetegadatForm::EditPatient));
        auto* button = child<QPushButton>(&details, "btnExaminations");
        // Without hooks the button stays disabled, and setting the hooks enables it at once.
        QVERIFY(!button->isEnabled());
        // Ampersands mark mnemonics in Qt button text, so they are removed before comparing.
        QCOMPARE(button->text().remove(QLatin1Char('&')),
                 QStringLiteral("Examinations side by side"));
        QList<int> opened;
        PatientWindowHooks hooks;
        // The hook records each patient key it receives. One click must pass exactly the stored
        // patient and leave the selection unchanged.
        hooks.examinations = [&opened](int betegAz) { opened << betegAz; };
        details.setHooks(hooks);
        QVERIFY(button->isEnabled());
        details.show();
        click(&details, "btnExaminations");
        QCOMPARE(opened, QList<int>{kiss});
        QCOMPARE(f.data->selection().betegAz, kiss);
    }

    // Tab follows the screen: the header fields, the page, then the buttons, OK and Cancel last.
    void tabFollowsTheScreen() {
        ClinicFixture f;
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        f.select(doctor, f.addPatient(doctor, QStringLiteral("Kiss")));
        TbetegadatForm& details = f.windows.patientDetails();
        QVERIFY(details.begin(TbetegadatForm::EditPatient));
        details.show();
        details.activateWindow();
        // Keyboard focus only moves inside an active window, so the test waits for activation
        // before pressing Tab.
        QVERIFY(QTest::qWaitForWindowActive(&details));
        field(&details, "txtVezetekNev")->setFocus();
        // QTRY_COMPARE polls because focus changes arrive through the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), field(&details, "txtVezetekNev"));
        QStringList visited{QStringLiteral("txtVezetekNev")};
        // Tab is pressed until focus wraps back to the first field, and 60 presses bound the loop
        // if it never wraps.
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now == field(&details, "txtVezetekNev"))
                break;
            // Widgets without an object name are recorded by class name, so the joined list
            // printed on failure stays readable.
            visited << (now->objectName().isEmpty()
                            ? QString::fromLatin1(now->metaObject()->className())
                            : now->objectName());
        }
        const QStringList header = {QStringLiteral("txtVezetekNev"),
                                    QStringLiteral("txtKeresztNev"), QStringLiteral("txtTajszam"),
                                    QStringLiteral("txtSzuldat")};
        QCOMPARE(visited.mid(0, 4), header);
        // The tab bar comes right after the header fields; Qt names it qt_tabwidget_tabbar inside
        // a QTabWidget.
        QCOMPARE(visited.value(4), QStringLiteral("qt_tabwidget_tabbar"));
        const QStringList ending = {QStringLiteral("btnOK"), QStringLiteral("btnCancel")};
        QCOMPARE(visited.mid(visited.size() - 2), ending);
        // The first page in its own order, before the buttons below it.
        const qsizetype postal = visited.indexOf(QStringLiteral("txtIranySzam"));
        // The postal code must come after the header and before the city. The whole visited list
        // is printed if this fails.
        QVERIFY2(postal > 4 && postal < visited.indexOf(QStringLiteral("txtVaros")),
                 qPrintable(visited.join(' ')));
        QVERIFY2(visited.indexOf(QStringLiteral("txtFelkarkorfogat")) <
                     visited.indexOf(QStringLiteral("btnOK")),
                 qPrintable(visited.join(' ')));
        // OK is the default button, so Return in a field confirms the form.
        QVERIFY(child<QPushButton>(&details, "btnOK")->isDefault());
    }

    void requiredFieldsAreCheckedInOrder_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("tajszam");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("focus");
        // Each row leaves one more field empty. The first empty field decides the message and
        // where focus lands.
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << 63 << "txtVezetekNev";
        QTest::newRow("no first name") << "Kiss"
                                       << ""
                                       << "" << 64 << "txtKeresztNev";
        QTest::newRow("no identification") << "Kiss"
                                           << "Anna"
                                           << "" << 65 << "txtTajszam";
    }
    void requiredFieldsAreCheckedInOrder() {
        QFETCH(QString, family);
        QFETCH(QString, first);
        QFETCH(QString, tajszam);
        QFETCH(int, message);
        QFETCH(QString, focus);
        ClinicFixture f;
        f.select(f.addPhysician(QStringLiteral("Szabó")), -1);
        TbetegadatForm& details = f.windows.patientDetails();
        QVERIFY(details.begin(TbetegadatForm::NewPatient));
        details.show();
        fillNames(details, family, first, tajszam);
        // Page 3 is shown, so the check proves that focus moves back to a header field.
        details.pages()->setCurrentIndex(3);
        click(&details, "btnOK");
        QCOMPARE(f.dialogs.messageTexts(), QStringList{f.message(message)});
        QCOMPARE(details.focusWidget()->objectName(), focus);
        QVERIFY(details.isVisible());
        QCOMPARE(f.count("Beteg"), 0);
    }

    void namesAndNumbersRejectTheFilteredCharacters() {
        ClinicFixture f;
        f.select(f.addPhysician(QStringLiteral("Szabó")), -1);
        TbetegadatForm& details = f.windows.patientDetails();
        QVERIFY(details.begin(TbetegadatForm::NewPatient));
        // Characters outside the allowed set are dropped as they are typed: the slash, star and
        // question mark vanish from the number.
        type(field(&details, "txtTajszam"), QStringLiteral("12/34*5?6"));
        QCOMPARE(field(&details, "txtTajszam")->text(), QStringLiteral("123456"));
        // The name field drops brackets of all three kinds, angle brackets, percent and backslash.
        type(field(&details, "txtVezetekNev"), QStringLiteral("Kiss<>[]{}%\\"));
        QCOMPARE(field(&details, "txtVezetekNev")->text(), QStringLiteral("Kiss"));
        // The number field keeps at most 11 characters, so the last four typed digits are refused.
        type(field(&details, "txtTajszam"), QStringLiteral("123456789012345"));
        QCOMPARE(field(&details, "txtTajszam")->text(), QStringLiteral("12345678901"));
        // A name longer than its column is refused while typing, never cut when stored.
        for (QChar typed : QStringLiteral("Máriaterézia Krisztina")) {
            // Each character goes in as a raw key press, so the length limit applies as it would
            // during real typing.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(typed));
            QApplication::sendEvent(field(&details, "txtKeresztNev"), &key);
        }
        // Twelve letters, a space and five more letters fill the 18-character limit, and
        // everything after is refused.
        QCOMPARE(field(&details, "txtKeresztNev")->text(), QStringLiteral("Máriaterézia Krisz"));
        QCOMPARE(field(&details, "txtKeresztNev")->maxLength(), 18);
        // Only digits are kept, and at most three of them, so 1, 8 and 0 stay and the final 5 is
        // refused.
        type(field(&details, "txtMagassag"), QStringLiteral("1a8x05"));
        QCOMPARE(field(&details, "txtMagassag")->text(), QStringLiteral("180"));
    }

    void bodyMassIndexFollowsHeightAndWeight() {
        ClinicFixture f;
        f.select(f.addPhysician(QStringLiteral("Szabó")), -1);
        TbetegadatForm& details = f.windows.patientDetails();
        QVERIFY(details.begin(TbetegadatForm::NewPatient));
        QLabel* bmi = child<QLabel>(&details, "lblBMI");
        // The index stays empty until both height and weight are known.
        QCOMPARE(bmi->text(), QString());
        type(field(&details, "txtMagassag"), QStringLiteral("180"));
        QCOMPARE(bmi->text(), QString());
        type(field(&details, "txtSuly"), QStringLiteral("81"));
        // 81 kg divided by 1.80 m squared gives 81 / 3.24 = 25, shown with two decimals.
        QCOMPARE(bmi->text(), QStringLiteral("25.00"));
        // Clearing either input empties the label again.
        field(&details, "txtMagassag")->clear();
        QCOMPARE(bmi->text(), QString());
    }

    void anOfficeReadingWithDiastolicZeroIsRefused() {
        ClinicFixture f;
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        const int kiss = f.addPatient(doctor, QStringLiteral("Kiss"));
        f.select(doctor, kiss);
        TbetegadatForm& details = f.windows.patientDetails();
        QVERIFY(details.begin(TbetegadatForm::EditPatient));
        details.show();
        details.pages()->setCurrentIndex(2);
        // The entry fields stay hidden until a new reading is started.
        QVERIFY(!field(&details, "txtSystole")->isVisible());
        QVERIFY(!child<QWidget>(&details, "btnMean")->isEnabled());

        // While a reading is being entered, the button text changes and the other reading and
        // medication buttons are disabled.
        click(&details, "btnNewReading");
        QCOMPARE(shownText(child<QAbstractButton>(&details, "btnNewReading")), f.message(61));
        for (const char* name : {"btnMedAdd", "btnMedEdit", "btnDeleteReading", "btnMean"})
            QVERIFY2(!child<QWidget>(&details, name)->isEnabled(), name);
        type(field(&details, "txtSystole"), QStringLiteral("120"));
        type(field(&details, "txtDiastole"), QStringLiteral("0"));
        type(field(&details, "txtPulzus"), QStringLiteral("70"));
        // A diastolic value of 0 is refused. One message is shown, focus goes back to the first
        // value, no row is written, and the panel stays in entry so the values can be corrected.
        click(&details, "btnNewReading");
        QCOMPARE(f.dialogs.messageTexts(), QStringList{f.message(62)});
        QCOMPARE(details.focusWidget(), field(&details, "txtSystole"));
        QCOMPARE(f.count("rendintvernyomas"), 0);
        QVERIFY(details.readings().entering());

        // Only the diastolic value changes; the other typed values are kept.
        type(field(&details, "txtDiastole"), QStringLiteral("80"));
        click(&details, "btnNewReading");
        QCOMPARE(f.count("rendintvernyomas"), 1);
        const Row reading = f.data->officeReadings(kiss).rows().front();
        // The reading is dated today.
        QCOMPARE(reading.dayCount(u"MeresDatuma"), toDayCount(QDate::currentDate()));
        QCOMPARE(reading.integer(u"Diastole"), 80);
        // After saving, the button returns to its idle text and the mean shows the single value.
        // The medication buttons come back and the values turn read-only.
        QCOMPARE(shownText(child<QAbstractButton>(&details, "btnNewReading")), f.message(60));
        QCOMPARE(field(&details, "txtMeanSystole")->text(), QStringLiteral("120"));
        QVERIFY(child<QWidget>(&details, "btnMedAdd")->isEnabled());
        QVERIFY(field(&details, "txtSystole")->isReadOnly());

        // A second reading: the means are the truncated quotients; Delete takes the selected one.
        click(&details, "btnNewReading");
        type(field(&details, "txtSystole"), QStringLiteral("131"));
        type(field(&details, "txtDiastole"), QStringLiteral("85"));
        type(field(&details, "txtPulzus"), QStringLiteral("75"));
        click(&details, "btnNewReading");
        // The means over both readings are (120 + 131) / 2 = 125.5 and (80 + 85) / 2 = 82.5, shown
        // truncated as 125 and 82.
        QCOMPARE(field(&details, "txtMeanSystole")->text(), QStringLiteral("125"));
        QCOMPARE(field(&details, "txtMeanDiastole")->text(), QStringLiteral("82"));
        // Delete asks first and names the reading; No keeps it.
        f.dialogs.messages.clear();
        // Three answers for three Delete clicks: No first, then Yes twice.
        f.dialogs.messageAnswers = {DialogResult::No, DialogResult::Yes, DialogResult::Yes};
        click(&details, "btnDeleteReading");
        QCOMPARE(f.count("rendintvernyomas"), 2);
        QCOMPARE(f.dialogs.messages.size(), 1);
        // The question starts with its heading message and names the selected reading, which after
        // saving is the one just stored.
        QCOMPARE(f.dialogs.messages.front().lines.front(), f.message(1181));
        QVERIFY2(f.dialogs.messages.front().lines.join(' ').contains(QStringLiteral("131/85")),
                 qPrintable(f.dialogs.messages.front().lines.join(' ')));
        // With Yes the selected reading is deleted and the first reading remains.
        click(&details, "btnDeleteReading");
        QCOMPARE(f.count("rendintvernyomas"), 1);
        QCOMPARE(f.data->officeReadings(kiss).rows().front().integer(u"Systole"), 120);
        click(&details, "btnDeleteReading");
        QCOMPARE(f.count("rendintvernyomas"), 0);
        // Once the last reading is gone, the entry fields are hidden and Delete is disabled.
        QVERIFY(!field(&details, "txtSystole")->isVisible());
        QVERIFY(!child<QWidget>(&details, "btnDeleteReading")->isEnabled());
    }

    void transferMovesThePatientWithItsExaminations() {
        ClinicFixture f;
        const int arany = f.addPhysician(QStringLiteral("Arany"));
        const int bodnar = f.addPhysician(QStringLiteral("Bodnár"));
        const int kiss = f.addPatient(bodnar, QStringLiteral("Kiss"));
        const int nagy = f.addPatient(bodnar, QStringLiteral("Nagy"));
        const int drug =
            f.post("gyogyszer", {{QStringLiteral("Gyogysznev"), QStringLiteral("X")}}).key();
        const PatientRows kissRows = fillEveryTable(f, bodnar, kiss, drug);
        fillEveryTable(f, bodnar, nagy, drug);
        // The physician who receives the patients is made current. This physician gets a patient
        // of its own, so the transfer list can be shown to leave it out.
        f.select(arany, f.addPatient(arany, QStringLiteral("Saját")));

        Torvosvalasztas& physicians = f.windows.physicians();
        Tbetegvalasztas& patients = f.windows.patients();
        physicians.begin();
        physicians.show();
        // Clicking btnAllocate opens the patient list modally, and these steps run inside it.
        whenModal(&patients, [&] {
            QVERIFY(patients.windowTitle().startsWith(f.message(293)));
            QCOMPARE(column(patients.list(), 0),
                     (QStringList{QStringLiteral("Kiss"), QStringLiteral("Nagy")}));
            // In this mode Edit shows a different caption and New and Delete are hidden, so the
            // list can only transfer.
            QCOMPARE(shownText(child<QAbstractButton>(&patients, "btnEdit")), f.message(80));
            QVERIFY(!child<QWidget>(&patients, "btnNew")->isVisible());
            QVERIFY(!child<QWidget>(&patients, "btnDelete")->isVisible());
            // Looking at another physician's patient does not select it.
            patients.list()->setCurrentItem(patients.list()->topLevelItem(0));
            QCOMPARE(f.data->selection().betegAz, -1);
            // Edit transfers the current row at once, and the patient leaves this list.
            click(&patients, "btnEdit");
            QCOMPARE(column(patients.list(), 0), QStringList{QStringLiteral("Nagy")});
            // OK closes the list and returns to the physician window.
            click(&patients, "btnOK");
        });
        click(&physicians, "btnAllocate");

        QCOMPARE(f.data->locateKey(u"Beteg", kiss)->integer(u"VizsOrvAz"), arany);
        // Both examinations of the moved patient follow it to the new physician.
        for (int v : kissRows.examinations)
            QCOMPARE(f.data->locateKey(u"Vizsgalat", v)->integer(u"VizsOrvAz"), arany);
        // The old physician keeps the other patient and that patient's two examinations.
        QCOMPARE(f.data->examinationsOfPhysician(bodnar).count(), 2);
        QCOMPARE(f.data->locateKey(u"Beteg", nagy)->integer(u"VizsOrvAz"), bodnar);
        // After the transfer the receiving physician is current and no patient is selected.
        QCOMPARE(f.data->selection().vizsOrvAz, arany);
        QCOMPARE(f.data->selection().betegAz, -1);
        QVERIFY(physicians.isVisible());
    }

    void searchFindsByNameOrIdentificationNumber() {
        ClinicFixture f;
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        f.addPatient(doctor, QStringLiteral("Kiss"), QStringLiteral("Anna"), QStringLiteral("333"));
        const int kovacs = f.addPatient(doctor, QStringLiteral("Kovács"), QStringLiteral("Béla"),
                                        QStringLiteral("111"));
        const int nagy = f.addPatient(doctor, QStringLiteral("Nagy"), QStringLiteral("Ida"),
                                      QStringLiteral("222"));
        f.select(doctor, -1);
        Tbetegvalasztas& list = f.windows.patients();
        list.begin(Tbetegvalasztas::Selection);
        list.show();
        QLineEdit* search = field(&list, "txtSearch");
        // keyClicks sends each character as a key press, so the search runs as the user types. The
        // first family name that starts with the text becomes current.
        QTest::keyClicks(search, QStringLiteral("Ko"));
        QCOMPARE(list.list()->currentItem()->text(0), QStringLiteral("Kovács"));
        QCOMPARE(f.data->selection().betegAz, kovacs);
        // The lowercase text matches no family name, because matching is case-sensitive and starts
        // at the front of the name, so the selected patient stays the same.
        type(search, QStringLiteral("na"));
        QCOMPARE(f.data->selection().betegAz, kovacs);

        auto* by = child<QComboBox>(&list, "cbSearchBy");
        by->setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, since Qt emits that signal only for user
        // choices, so the signal is emitted by hand to run the switch.
        emit by->activated(1);
        // Switching the search field clears the search text, and the list is now ordered by
        // identification number: 111, 222, 333.
        QVERIFY(search->text().isEmpty());
        QCOMPARE(column(list.list(), 0),
                 (QStringList{QStringLiteral("Kovács"), QStringLiteral("Nagy"),
                              QStringLiteral("Kiss")}));
        // "22" is not a prefix of 111, so the first match is 222.
        QTest::keyClicks(search, QStringLiteral("22"));
        QCOMPARE(f.data->selection().betegAz, nagy);
    }

    // A search without a hit highlights no row and keeps OK, Edit and Delete off until a hit or
    // a click, so Enter never takes a patient the user believes was found.
    void searchWithoutAHitSelectsNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("row"); // the highlighted family name, empty for none
        QTest::newRow("hit") << "Ko"
                             << "Kovács";
        QTest::newRow("hit from the start only") << "Na"
                                                 << "Nagy";
        // Matching starts at the beginning of the name, so text found only inside a name is no
        // hit.
        QTest::newRow("inside a name") << "ovac"
                                       << "";
        QTest::newRow("no such name") << "Zs"
                                      << "";
        QTest::newRow("case differs") << "kiss"
                                      << "";
        // A hit exists after the first four letters, but the extra letter breaks the prefix, and
        // the earlier highlight must then be cleared.
        QTest::newRow("hit, then a letter too many") << "Kissz"
                                                     << "";
    }
    void searchWithoutAHitSelectsNothing() {
        QFETCH(QString, typed);
        QFETCH(QString, row);
        ClinicFixture f;
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        const int kiss = f.addPatient(doctor, QStringLiteral("Kiss"), QStringLiteral("Anna"),
                                      QStringLiteral("333"));
        f.addPatient(doctor, QStringLiteral("Kovács"), QStringLiteral("Béla"),
                     QStringLiteral("111"));
        f.addPatient(doctor, QStringLiteral("Nagy"), QStringLiteral("Ida"), QStringLiteral("222"));
        f.select(doctor, kiss);
        Tbetegvalasztas& list = f.windows.patients();
        // A failing QVERIFY inside the lambda returns only from the lambda, so this flag proves
        // the steps ran to their end.
        bool checked = false;
        whenModal(&list, [&] {
            // The current patient is highlighted when the list opens.
            QCOMPARE(list.list()->currentItem()->text(0), QStringLiteral("Kiss"));
            QTest::keyClicks(field(&list, "txtSearch"), typed);
            const QList<QTreeWidgetItem*> selected = list.list()->selectedItems();
            auto* ok = child<QPushButton>(&list, "btnOK");
            if (row.isEmpty()) {
                QVERIFY(selected.isEmpty());
                for (const char* name : {"btnOK", "btnEdit", "btnDelete"})
                    QVERIFY2(!child<QWidget>(&list, name)->isEnabled(), name);
                // Return without a hit must not accept the dialog.
                QTest::keyClick(field(&list, "txtSearch"), Qt::Key_Return);
                QVERIFY(list.isVisible());
                // A click on a row takes it after all.
                QTreeWidgetItem* nagy = list.list()->topLevelItem(2);
                // Row 2 is the third family name in alphabetical order. Clicking the centre of its
                // rectangle in the viewport selects it as a user would.
                QTest::mouseClick(list.list()->viewport(), Qt::LeftButton, {},
                                  list.list()->visualItemRect(nagy).center());
                QVERIFY(ok->isEnabled());
                QCOMPARE(list.list()->selectedItems().value(0), nagy);
            } else {
                QCOMPARE(selected.size(), 1);
                QCOMPARE(selected.front()->text(0), row);
                QVERIFY(ok->isEnabled());
            }
            checked = true;
            // Return now accepts the dialog, closing the modal list with the highlighted patient.
            QTest::keyClick(field(&list, "txtSearch"), Qt::Key_Return);
        });
        // showModal blocks until the dialog closes, and the whenModal steps run inside it.
        QCOMPARE(list.showModal(Tbetegvalasztas::Selection), int(QDialog::Accepted));
        QVERIFY(checked);
        // Without a hit, the row clicked in the steps is taken instead.
        const QString chosen = row.isEmpty() ? QStringLiteral("Nagy") : row;
        QCOMPARE(f.data->locateKey(u"Beteg", f.data->selection().betegAz)->text(u"VezetekNev"),
                 chosen);
    }

    void complaintsAreDatedWhileBeingWritten() {
        ClinicFixture f;
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        const int kiss = f.addPatient(doctor, QStringLiteral("Kiss"));
        Row patient = *f.data->locateKey(u"Beteg", kiss);
        patient.setText(u"Panasz", QStringLiteral("headache"));
        f.data->post(patient);
        f.select(doctor, kiss);
        TbetegadatForm& details = f.windows.patientDetails();
        QVERIFY(details.begin(TbetegadatForm::EditPatient));
        details.show();
        QVERIFY(QTest::qWaitForWindowActive(&details));
        details.pages()->setCurrentIndex(1);
        auto* complaints = child<DateStampedEdit>(&details, "txtPanasz");
        auto* diagnosis = child<QWidget>(&details, "txtDiagnozis");
        // The stamp is a no-break space, today's date in the catalog's format, and a colon.
        const QString stamp =
            QChar(0x00A0) + QDate::currentDate().toString(f.message(73)) + QLatin1Char(':');

        // When focus enters the field, a new line with the stamp is appended, ready for text.
        complaints->setFocus(Qt::MouseFocusReason);
        QCOMPARE(plainTextOf(complaints), QStringLiteral("headache\n") + stamp);
        // Leaving without typing removes the unused stamp again.
        diagnosis->setFocus(Qt::MouseFocusReason);
        QCOMPARE(plainTextOf(complaints), QStringLiteral("headache"));

        complaints->setFocus(Qt::MouseFocusReason);
        // Text typed after the stamp keeps it when focus leaves, and OK stores the whole text.
        QTest::keyClicks(complaints, QStringLiteral(" dizziness"));
        diagnosis->setFocus(Qt::MouseFocusReason);
        QCOMPARE(plainTextOf(complaints),
                 QStringLiteral("headache\n") + stamp + QStringLiteral(" dizziness"));
        click(&details, "btnOK");
        QCOMPARE(f.data->locateKey(u"Beteg", kiss)->text(u"Panasz"),
                 QStringLiteral("headache\n") + stamp + QStringLiteral(" dizziness"));
    }

    void anEditAnotherWorkstationOvertookIsToldAndShownAgain() {
        ClinicFixture f;
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        const int kiss = f.addPatient(doctor, QStringLiteral("Kiss"));
        f.select(doctor, kiss);
        TbetegadatForm& details = f.windows.patientDetails();
        QVERIFY(details.begin(TbetegadatForm::EditPatient));
        details.show();
        details.pages()->setCurrentIndex(1);

        // Another workstation writes the complaints of the same patient meanwhile.
        auto other = TDMVesp::open(f.home.home(), f.session->settings.values());
        QVERIFY(other);
        // The second connection writes first, so the row the form loaded is now older than the
        // stored one.
        Row theirs = *(*other)->locateKey(u"Beteg", kiss);
        theirs.setText(u"Panasz", QStringLiteral("fever"));
        (*other)->post(theirs);

        auto* complaints = child<DateStampedEdit>(&details, "txtPanasz");
        complaints->setPlainText(QStringLiteral("dizziness"));
        type(field(&details, "txtVezetekNev"), QStringLiteral("Kiss-Nagy"));
        // OK on the outdated row is refused with a message. The form stays open and reloads the
        // stored row, so both the local name edit and the complaints edit are lost.
        click(&details, "btnOK");
        QCOMPARE(f.dialogs.messageTexts(), QStringList{f.message(1170)});
        // The message must have text, or the comparison above could pass on an empty one.
        QVERIFY(!f.message(1170).isEmpty());
        QVERIFY(details.isVisible());
        QCOMPARE(f.data->locateKey(u"Beteg", kiss)->text(u"Panasz"), QStringLiteral("fever"));
        QCOMPARE(plainTextOf(complaints), QStringLiteral("fever"));
        QCOMPARE(field(&details, "txtVezetekNev")->text(), QStringLiteral("Kiss"));

        // Written again on what is stored now, the edit goes through.
        type(field(&details, "txtVezetekNev"), QStringLiteral("Kiss-Nagy"));
        click(&details, "btnOK");
        QVERIFY(!details.isVisible());
        const Row stored = *f.data->locateKey(u"Beteg", kiss);
        QCOMPARE(stored.text(u"VezetekNev"), QStringLiteral("Kiss-Nagy"));
        // The complaints keep the other workstation's value because they were not edited this
        // time.
        QCOMPARE(stored.text(u"Panasz"), QStringLiteral("fever"));
    }

    void cancellingAnEditDropsTheEdits() {
        ClinicFixture f;
        const int doctor = f.addPhysician(QStringLiteral("Szabó"));
        const int kiss = f.addPatient(doctor, QStringLiteral("Kiss"));
        f.select(doctor, kiss);
        TbetegadatForm& details = f.windows.patientDetails();
        QVERIFY(details.begin(TbetegadatForm::EditPatient));
        details.show();
        type(field(&details, "txtVezetekNev"), QStringLiteral("Kiss-Nagy"));
        // Escape raises a question, and the scripted No takes the path that closes the form
        // without saving.
        f.dialogs.messageAnswers = {DialogResult::No};
        QTest::keyClick(&details, Qt::Key_Escape);
        QVERIFY(!details.isVisible());
        QCOMPARE(f.data->locateKey(u"Beteg", kiss)->text(u"VezetekNev"), QStringLiteral("Kiss"));
        // The current patient stays current.
        QCOMPARE(f.data->selection().betegAz, kiss);
    }
};

// Defines main for this test class.
DIURNA_WINDOW_TEST_MAIN(PatientWindowsTest)
#include "PatientWindowsTest.moc"
