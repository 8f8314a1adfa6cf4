// The medication windows and the opinion window on a real SQLite database, with the scripted
// Dialogs.

#include "ClinicFixture.h"
#include "WindowTestMain.h"
#include "database/records/MedicationRecords.h"
#include "database/ui/DateStampedEdit.h"
#include "database/ui/DrugNameEdit.h"
#include "database/ui/MedicationPanel.h"
#include "database/ui/PlainText.h"
#include "database/ui/TDiagnozis.h"
#include "database/ui/TbetegadatForm.h"
#include "database/ui/Tujgymodos.h"
#include "database/ui/Tujgyogyszer.h"

#include <QTabWidget>

using namespace diurna;
using namespace diurna::test;

namespace {

// A physician with the current patient, and the patient window open on the medication page.
struct MedicationFixture : ClinicFixture {
    // Members are set up in declaration order: the physician and patient rows first, then
    // references to the windows, all before the constructor body runs.
    int doctor = addPhysician(QStringLiteral("Szabó"));
    int kiss = addPatient(doctor, QStringLiteral("Kiss"));
    TbetegadatForm& details = windows.patientDetails();
    MedicationPanel& panel = details.medication();
    Tujgyogyszer& newWindow = panel.newMedicationWindow();
    Tujgymodos& editWindow = panel.editMedicationWindow();

    // The select runs after every member initializer, so both rows are current before any test
    // opens a window.
    MedicationFixture() { select(doctor, kiss); }
    // begin() fails when no patient is current. The test then switches to page 3 and waits until
    // the window is exposed, so later clicks reach visible widgets.
    void openDetails() {
        if (!details.begin(TbetegadatForm::EditPatient))
            qFatal("no patient");
        details.show();
        details.pages()->setCurrentIndex(3);
        if (!QTest::qWaitForWindowExposed(&details))
            qFatal("the patient window is not shown");
    }
    int drug(const QString& name) {
        return post("gyogyszer", {{QStringLiteral("Gyogysznev"), name}}).key();
    }
    // Takes the first column of the medication list, top to bottom.
    QStringList listed() const { return column(panel.list(), 0); }
};

QLineEdit* field(const QWidget* window, const char* name) {
    return child<QLineEdit>(window, name);
}

} // namespace

class MedicationWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    // Typing "bis" completes to BISOPROLOL with the untyped tail "OPROLOL" selected. Backspace
    // shortens the typed part to "BI" and completes again, so the selection grows to "SOPROLOL".
    // Typing "sx" leaves "BISX", which matches nothing and has no selection. One more Backspace
    // gives "BIS", which completes again.
    void typeAheadCompletesAndReusesACatalogueDrug() {
        MedicationFixture f;
        const int bisoprolol = f.drug(QStringLiteral("BISOPROLOL"));
        f.drug(QStringLiteral("AMLODIPIN"));
        f.openDetails();
        // Before anything is added, the list holds only the line with message 51.
        QCOMPARE(f.listed(), QStringList{f.message(51)});
        // The step must be queued before the click, because the click blocks inside the window's
        // exec() until the step closes it.
        whenModal(&f.newWindow, [&] {
            DrugNameEdit* name = f.newWindow.drugName();
            QCOMPARE(f.newWindow.focusWidget(), name);
            QTest::keyClicks(name, QStringLiteral("bis"));
            QCOMPARE(name->text(), QStringLiteral("BISOPROLOL"));
            QCOMPARE(name->selectedText(), QStringLiteral("OPROLOL"));
            QTest::keyClick(name, Qt::Key_Backspace);
            QCOMPARE(name->text(), QStringLiteral("BISOPROLOL"));
            QCOMPARE(name->selectedText(), QStringLiteral("SOPROLOL"));
            QTest::keyClicks(name, QStringLiteral("sx"));
            QCOMPARE(name->text(), QStringLiteral("BISX"));
            QCOMPARE(name->selectedText(), QString());
            QTest::keyClick(name, Qt::Key_Backspace);
            QCOMPARE(name->text(), QStringLiteral("BISOPROLOL"));
            type(field(&f.newWindow, "txtHanyszor"), QStringLiteral("1"));
            type(field(&f.newWindow, "txtDozis"), QStringLiteral("5 mg"));
            click(&f.newWindow, "btnOK");
        });
        click(&f.details, "btnMedAdd");

        // The catalogue still has 2 drugs, and the dosage points at the BISOPROLOL key, so the
        // existing drug was reused and not duplicated.
        QCOMPARE(f.count("gyogyszer"), 2);
        const Row dosage = f.data->medication(f.kiss).rows().front();
        QCOMPARE(dosage.integer(u"GyogyszAzon"), bisoprolol);
        QCOMPARE(dosage.integer(u"Hanyszor"), 1);
        QCOMPARE(dosage.text(u"Dozis"), QStringLiteral("5 mg"));
        QCOMPARE(f.listed(), (QStringList{QStringLiteral("BISOPROLOL"), f.message(51)}));
    }

    // A lowercase name that matches no catalogue drug is stored as a new drug in capitals. After
    // btnNew the window stays open and empty, and the half-typed "b" entry is dropped by Cancel.
    void aNameNoDrugStartsWithBecomesANewDrugInCapitals() {
        MedicationFixture f;
        f.drug(QStringLiteral("BISOPROLOL"));
        f.openDetails();
        whenModal(&f.newWindow, [&] {
            QTest::keyClicks(f.newWindow.drugName(), QStringLiteral("amlodipin"));
            QCOMPARE(f.newWindow.drugName()->text(), QStringLiteral("AMLODIPIN"));
            type(field(&f.newWindow, "txtHanyszor"), QStringLiteral("2"));
            type(field(&f.newWindow, "txtDozis"), QStringLiteral("10 mg"));
            // New stores and starts the next medication in the same window.
            click(&f.newWindow, "btnNew");
            QVERIFY(f.newWindow.isVisible());
            QVERIFY(f.newWindow.drugName()->text().isEmpty());
            QCOMPARE(f.listed(), (QStringList{QStringLiteral("AMLODIPIN"), f.message(51)}));
            QTest::keyClicks(f.newWindow.drugName(), QStringLiteral("b"));
            type(field(&f.newWindow, "txtHanyszor"), QStringLiteral("1"));
            click(&f.newWindow, "btnCancel");
        });
        // The last line of the list opens the new-medication window too.
        QTreeWidget* list = f.panel.list();
        list->setCurrentItem(list->topLevelItem(0));
        doubleClick(list, 0);

        // One medication and two catalogue drugs: AMLODIPIN was added, and nothing was kept from
        // the cancelled entry.
        QCOMPARE(f.data->medication(f.kiss).count(), 1);
        QVERIFY(f.data->locate(u"gyogyszer",
                               {{QStringLiteral("Gyogysznev"), QStringLiteral("AMLODIPIN")}}));
        QCOMPARE(f.count("gyogyszer"), 2);
    }

    // An empty dose is refused with message 160, and focus returns to the drug name. A count of
    // "0" with a dose gives a second message, so it is refused too. Cancel then stores neither the
    // dosage nor the drug ASPIRIN.
    void aMedicationWithoutDoseIsRefused() {
        MedicationFixture f;
        f.openDetails();
        whenModal(&f.newWindow, [&] {
            QTest::keyClicks(f.newWindow.drugName(), QStringLiteral("aspirin"));
            type(field(&f.newWindow, "txtHanyszor"), QStringLiteral("1"));
            type(field(&f.newWindow, "txtDozis"), QString());
            // Focus is put on the dose field first, so the check below shows that the refusal
            // moved focus to the drug name.
            field(&f.newWindow, "txtDozis")->setFocus();
            click(&f.newWindow, "btnOK");
            QCOMPARE(f.dialogs.messageTexts(), QStringList{f.message(160)});
            QCOMPARE(f.newWindow.focusWidget(), f.newWindow.drugName());
            QVERIFY(f.newWindow.isVisible());
            type(field(&f.newWindow, "txtHanyszor"), QStringLiteral("0"));
            type(field(&f.newWindow, "txtDozis"), QStringLiteral("100 mg"));
            click(&f.newWindow, "btnOK");
            QCOMPARE(f.dialogs.messages.size(), 2);
            click(&f.newWindow, "btnCancel");
        });
        click(&f.details, "btnMedAdd");
        QCOMPARE(f.count("betegdozis"), 0);
        QCOMPARE(f.count("gyogyszer"), 0);
    }

    // Both patients take the same catalogue drug. Renaming it in Kiss's edit window changes the
    // name Nagy sees too, but Nagy's own dose stays. "00" is refused with message 160, and the
    // lowercase new name is stored in capitals.
    void renamingADrugRenamesItForEveryPatient() {
        MedicationFixture f;
        const int nagy = f.addPatient(f.doctor, QStringLiteral("Nagy"));
        storeNewMedication(*f.data, f.kiss, QStringLiteral("AMLODIPIN"), 1, QStringLiteral("5 mg"));
        storeNewMedication(*f.data, nagy, QStringLiteral("AMLODIPIN"), 1, QStringLiteral("10 mg"));
        f.openDetails();
        QCOMPARE(f.listed(), (QStringList{QStringLiteral("AMLODIPIN"), f.message(51)}));
        whenModal(&f.editWindow, [&] {
            QCOMPARE(f.editWindow.windowTitle(), f.message(161));
            QCOMPARE(field(&f.editWindow, "txtGyogysznev")->text(), QStringLiteral("AMLODIPIN"));
            type(field(&f.editWindow, "txtHanyszor"), QStringLiteral("00"));
            click(&f.editWindow, "btnOK");
            QCOMPARE(f.dialogs.messageTexts(), QStringList{f.message(160)});
            QCOMPARE(f.editWindow.focusWidget(), field(&f.editWindow, "txtGyogysznev"));
            type(field(&f.editWindow, "txtGyogysznev"), QStringLiteral("amlodipine besilate"));
            type(field(&f.editWindow, "txtHanyszor"), QStringLiteral("2"));
            click(&f.editWindow, "btnOK");
        });
        f.panel.list()->setCurrentItem(f.panel.list()->topLevelItem(0));
        click(&f.details, "btnMedEdit");

        QCOMPARE(f.listed(), (QStringList{QStringLiteral("AMLODIPINE BESILATE"), f.message(51)}));
        QCOMPARE(medicationItems(*f.data, nagy).front().gyogysznev,
                 QStringLiteral("AMLODIPINE BESILATE"));
        QCOMPARE(medicationItems(*f.data, nagy).front().dozis, QStringLiteral("10 mg"));
        QCOMPARE(medicationItems(*f.data, f.kiss).front().hanyszor, 2);
    }

    // Escape and the delete button reach Delete, which asks first; No keeps the medication.
    void escapeAndDeleteAskBeforeDeletingTheMedication_data() {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<int>("answer");
        QTest::newRow("Escape, No") << true << int(DialogResult::No);
        QTest::newRow("Escape, Yes") << true << int(DialogResult::Yes);
        QTest::newRow("Delete, No") << false << int(DialogResult::No);
        QTest::newRow("Delete, Yes") << false << int(DialogResult::Yes);
    }
    void escapeAndDeleteAskBeforeDeletingTheMedication() {
        QFETCH(bool, escape);
        QFETCH(int, answer);
        MedicationFixture f;
        storeNewMedication(*f.data, f.kiss, QStringLiteral("ASPIRIN"), 1, QStringLiteral("100 mg"));
        storeNewMedication(*f.data, f.kiss, QStringLiteral("BISOPROLOL"), 1,
                           QStringLiteral("5 mg"));
        f.openDetails();
        // One queued answer serves the single question that Escape or Delete asks.
        f.dialogs.messageAnswers = {answer};
        bool stillOpen = false;
        whenModal(&f.editWindow, [&] {
            QCOMPARE(field(&f.editWindow, "txtGyogysznev")->text(), QStringLiteral("BISOPROLOL"));
            if (escape)
                QTest::keyClick(field(&f.editWindow, "txtDozis"), Qt::Key_Escape);
            else
                click(&f.editWindow, "btnDelete");
            QCOMPARE(f.dialogs.messages.size(), 1);
            QCOMPARE(f.dialogs.messages.front().lines.front(), f.message(1180));
            QVERIFY(
                f.dialogs.messages.front().lines.join(' ').contains(QStringLiteral("BISOPROLOL")));
            // Yes deletes the medication and closes the window; after No the window stays open and
            // OK closes it.
            stillOpen = f.editWindow.isVisible();
            if (stillOpen)
                click(&f.editWindow, "btnOK");
        });
        doubleClick(f.panel.list(), 1);
        const bool deleted = answer == int(DialogResult::Yes);
        QCOMPARE(stillOpen, !deleted);
        QCOMPARE(f.listed(), deleted ? (QStringList{QStringLiteral("ASPIRIN"), f.message(51)})
                                     : (QStringList{QStringLiteral("ASPIRIN"),
                                                    QStringLiteral("BISOPROLOL"), f.message(51)}));
        QCOMPARE(f.count("betegdozis"), deleted ? 1 : 2);
        // The catalogue keeps both drugs either way; only the betegdozis row is removed.
        QCOMPARE(f.count("gyogyszer"), 2);
        QVERIFY(!f.editWindow.isVisible());
    }

    // With no current patient, adding a medication first stores the new patient and makes it
    // current. Cancel, answered No, then removes both the patient and its medication and puts
    // betegAz back to -1.
    void medicationOfANewPatientStoresThePatientFirst() {
        MedicationFixture f;
        f.select(f.doctor, -1);
        QVERIFY(f.details.begin(TbetegadatForm::NewPatient));
        f.details.show();
        type(field(&f.details, "txtVezetekNev"), QStringLiteral("Új"));
        f.details.pages()->setCurrentIndex(3);
        whenModal(&f.newWindow, [&] {
            QTest::keyClicks(f.newWindow.drugName(), QStringLiteral("aspirin"));
            type(field(&f.newWindow, "txtHanyszor"), QStringLiteral("1"));
            type(field(&f.newWindow, "txtDozis"), QStringLiteral("100 mg"));
            click(&f.newWindow, "btnOK");
        });
        click(&f.details, "btnMedAdd");
        const int stored = f.data->selection().betegAz;
        QCOMPARE(f.data->locateKey(u"Beteg", stored)->text(u"VezetekNev"), QStringLiteral("Új"));
        QCOMPARE(f.data->medication(stored).count(), 1);
        // Closing without OK removes the patient with the medication stored for it.
        f.dialogs.messageAnswers = {DialogResult::No};
        click(&f.details, "btnCancel");
        QVERIFY(!f.data->locateKey(u"Beteg", stored));
        QCOMPARE(f.count("betegdozis"), 0);
        QCOMPARE(f.data->selection().betegAz, -1);
    }

    // Opening the window adds a stamp line to the stored text: a no-break space, today's date in
    // the message 73 format, and a colon. Typing continues after the stamp, and OK stores the
    // whole text. Without a current patient, showOpinion() refuses with message 169.
    void theOpinionIsDatedAndStoredOnOk() {
        MedicationFixture f;
        storeOpinionText(f, QStringLiteral("first visit"));
        TDiagnozis& opinion = f.windows.opinion();
        QVERIFY(f.windows.showOpinion());
        QVERIFY(QTest::qWaitForWindowActive(&opinion));
        QCOMPARE(opinion.windowTitle(), f.message(59) + QStringLiteral(" - Kiss Anna"));
        const QString stamp =
            QChar(0x00A0) + QDate::currentDate().toString(f.message(73)) + QLatin1Char(':');
        QCOMPARE(plainTextOf(opinion.text()), QStringLiteral("first visit\n") + stamp);
        QTest::keyClicks(opinion.text(), QStringLiteral(" normotensive"));
        click(&opinion, "btnOK");
        QVERIFY(!opinion.isVisible());
        QCOMPARE(f.data->locateKey(u"Beteg", f.kiss)->text(u"Megjegyzes"),
                 QStringLiteral("first visit\n") + stamp + QStringLiteral(" normotensive"));

        // Cancel keeps the stored text; an unused stamp is never stored.
        QVERIFY(f.windows.showOpinion());
        QTest::keyClicks(opinion.text(), QStringLiteral(" changed"));
        click(&opinion, "btnCancel");
        QVERIFY(f.windows.showOpinion());
        click(&opinion, "btnOK");
        QCOMPARE(f.data->locateKey(u"Beteg", f.kiss)->text(u"Megjegyzes"),
                 QStringLiteral("first visit\n") + stamp + QStringLiteral(" normotensive"));

        f.select(f.doctor, -1);
        QVERIFY(!f.windows.showOpinion());
        QCOMPARE(f.dialogs.messageTexts(), QStringList{f.message(169)});
    }

    // The opinion window belongs to the patient it was opened for: its title names them, and
    // when another patient becomes current it asks whether to keep the text for that patient,
    // then closes, so nothing is ever stored under whoever happens to be current.
    void theOpinionStaysWithItsPatientAcrossASwitch_data() {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer");
        QTest::newRow("typed, stored") << true << int(DialogResult::Yes);
        QTest::newRow("typed, dropped") << true << int(DialogResult::No);
        QTest::newRow("nothing typed") << false << int(DialogResult::Yes);
    }
    // Typed text brings question 1182 naming Kiss Anna, and Yes stores it under Kiss. Nothing
    // typed closes the window without asking. Nagy's text stays empty in every case.
    void theOpinionStaysWithItsPatientAcrossASwitch() {
        QFETCH(bool, typed);
        QFETCH(int, answer);
        MedicationFixture f;
        const int nagy = f.addPatient(f.doctor, QStringLiteral("Nagy"), QStringLiteral("Ida"));
        storeOpinionText(f, QStringLiteral("first visit"));
        TDiagnozis& opinion = f.windows.opinion();
        QVERIFY(f.windows.showOpinion());
        QVERIFY(QTest::qWaitForWindowActive(&opinion));
        QVERIFY2(opinion.windowTitle().contains(QStringLiteral("Kiss Anna")),
                 qPrintable(opinion.windowTitle()));
        if (typed) {
            QTest::keyClicks(opinion.text(), QStringLiteral(" normotensive"));
            // Asking for the window again keeps what is being written.
            QVERIFY(f.windows.showOpinion());
            QVERIFY(plainTextOf(opinion.text()).endsWith(QStringLiteral(" normotensive")));
        }
        f.dialogs.messageAnswers = {answer};
        f.select(f.doctor, nagy);
        // QTRY_VERIFY polls, because the window may close after the selection change has been
        // handled.
        QTRY_VERIFY(!opinion.isVisible());
        QCOMPARE(f.dialogs.messages.size(), typed ? 1 : 0);
        if (typed) {
            QCOMPARE(f.dialogs.messages.front().lines.front(), f.message(1182));
            QVERIFY(f.dialogs.messages.front().lines.contains(QStringLiteral("Kiss Anna")));
        }
        const QString kissText = f.data->locateKey(u"Beteg", f.kiss)->text(u"Megjegyzes");
        QCOMPARE(kissText.endsWith(QStringLiteral(" normotensive")),
                 typed && answer == int(DialogResult::Yes));
        QVERIFY(kissText.startsWith(QStringLiteral("first visit")));
        QCOMPARE(f.data->locateKey(u"Beteg", nagy)->text(u"Megjegyzes"), QString());
        // Opened now, it is the new patient's.
        QVERIFY(f.windows.showOpinion());
        QVERIFY(opinion.windowTitle().contains(QStringLiteral("Nagy Ida")));
        click(&opinion, "btnCancel");
    }

  private:
    // Writes Megjegyzes straight into Kiss's row through the data module, without any window.
    static void storeOpinionText(MedicationFixture& f, const QString& text) {
        Row patient = *f.data->locateKey(u"Beteg", f.kiss);
        patient.setText(u"Megjegyzes", text);
        f.data->post(patient);
    }
};

DIURNA_WINDOW_TEST_MAIN(MedicationWindowsTest)
#include "MedicationWindowsTest.moc"
