// The risk factor window on a real SQLite database with the scripted Dialogs: the risk-factor
// row made on first opening, the enabling rules, the laboratory panel's two states, OK, Cancel
// and Print, and its captions in English, Hungarian and Czech.
//   DIURNA_SCREENSHOTS=DIR xvfb-run -a build/tests/risk_ui_window_test   (pictures of the window)

#include "ScriptedDialogs.h"
#include "TestSession.h"
#include "database/DataModule.h"
#include "database/DayCount.h"
#include "database/records/OfficeReadingRecords.h"
#include "database/ui/DatabaseWindows.h"
#include "database/ui/TbetegadatForm.h"
#include "frame/WallClock.h"
#include "frame/ui/GuardedApplication.h"
#include "frame/ui/PrinterCheck.h"
#include "reports/ui/ReportPreviewWindow.h"
#include "risk/RiskFactorRecords.h"
#include "risk/TcvrepForm.h"
#include "risk/ui/LaboratoryPanel.h"
#include "risk/ui/RiskWindows.h"
#include "risk/ui/TFormriziko.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace diurna;
using namespace diurna::test;

namespace {

// Qt Test suite for the TFormriziko risk window, driven through real widgets found by object name
// on a SQLite database that RiskFixture builds, with ScriptedDialogs answering and recording every
// message box. Each slot makes its own fixture, calls begin() to load the selected patient, shows
// the window, clicks or types, and then reads the stored betegadatok and Labor rows back through
// the data module. whenModal lets a test act inside the exec loop of showModal or of a window
// opened modally by a button, and setHooks replaces the printer check, the preview and the closing
// of previews. main keeps the run offscreen unless pictures of the window are asked for.
const QDate kToday(2025, 8, 20);

// A clinic with one physician and one selected patient (Kiss Anna, a woman born on 7 March
// 1961) in the given language, and the risk window.
struct RiskFixture {
    // Order matters here: the session and data module must exist before rows are posted, the
    // selection must be posted before the window is built on it, and setToday fixes new laboratory
    // dates to kToday. A failed open ends the whole run with qFatal, since no step after it could
    // work.
    explicit RiskFixture(const QString& language = QStringLiteral("Eng.msg"))
        : session(makeSession(home, language)) {
        auto opened = TDMVesp::open(home.home(), session->settings.values());
        if (!opened)
            qFatal("%s", qPrintable(opened.error()));
        data = std::move(*opened);
        doctor = post("VizsOrv", {{QStringLiteral("VezetekNev"), QStringLiteral("Szabó")},
                                  {QStringLiteral("KeresztNev"), QStringLiteral("Éva")},
                                  {QStringLiteral("Pecsetszam"), QStringLiteral("12345")}})
                     .key();
        patient = post("Beteg", {{QStringLiteral("VizsOrvAz"), doctor},
                                 {QStringLiteral("VezetekNev"), QStringLiteral("Kiss")},
                                 {QStringLiteral("KeresztNev"), QStringLiteral("Anna")},
                                 {QStringLiteral("Tajszam"), QStringLiteral("111111110")},
                                 {QStringLiteral("Szuldat"), toDayCount(QDate(1961, 3, 7))}})
                      .key();
        CurrentSelection selection = data->selection();
        selection.vizsOrvAz = doctor;
        selection.betegAz = patient;
        data->postSelection(selection);
        window = std::make_unique<TFormriziko>(*session, *data);
        window->setToday([] { return kToday; });
    }

    // Appends a row to the named table, sets each given column and posts it; callers take the
    // key() of the returned row.
    Row post(const char* table, const ColumnValues& values) {
        Row row = data->append(QString::fromLatin1(table));
        for (const auto& [column, value] : values)
            row.setValue(column, value);
        data->post(row);
        return row;
    }
    int laboratory(const QDate& day, double total, double hdl,
                   const QString& unit = QStringLiteral("mmol/l")) {
        return post("Labor", {{QStringLiteral("BetegAz"), patient},
                              {QStringLiteral("Labor_datum"), toDayCount(day)},
                              {QStringLiteral("Koleszterin"), total},
                              {QStringLiteral("Koleszterin_mertegys"), unit},
                              {QStringLiteral("HDL_koleszterin"), hdl},
                              {QStringLiteral("HDL_koleszterin_mertegys"), unit}})
            .key();
    }
    // The lookup is dereferenced straight away, so this may only be called once begin() or
    // riskFactorRowOf has made the row.
    Row storedProfile() const {
        return *data->locate(u"betegadatok", {{QStringLiteral("BetegAzon"), patient}});
    }
    // Message number n in the session's language file, so the checks hold in every language.
    QString message(int n) const { return session->texts.message(n); }

    // home must come before session: members are built in declaration order and the initializer
    // makes the session from home.
    TestHome home;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDMVesp> data;
    // Declared before window; answers are taken from messageAnswers and each message shown is
    // recorded in messages.
    ScriptedDialogs dialogs;
    int doctor = 0, patient = 0;
    // Declared last so it is destroyed first, before the data module and session it was built on.
    std::unique_ptr<TFormriziko> window;
};

// Ends the run with qFatal when no child of type T has that name, so callers can use the result
// without a null check.
template <typename T = QWidget> T* child(const QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s in %s", name, qPrintable(window->objectName()));
    return found;
}

// Refuses disabled or hidden buttons with qFatal, so a click a user could not make never passes
// silently.
void click(const QWidget* window, const char* button) {
    auto* b = child<QAbstractButton>(window, button);
    if (!b->isEnabled() || !b->isVisible())
        qFatal("%s is not available", button);
    b->click();
}

// Strips mnemonic ampersands so a caption can be compared with a message text; a doubled && loses
// both characters.
QString plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

// Runs `step` once the window is the active modal window (inside its exec()).
void whenModal(QWidget* window, std::function<void()> step) {
    // Polls every 5 ms because the caller's showModal blocks inside exec(); on the first tick the
    // window is the active modal one the timer stops and deletes itself, so step runs exactly
    // once.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, window, step = std::move(step)] {
        if (QApplication::activeModalWidget() != window)
            return;
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}

bool savePicture(QWidget* window, const QString& name) {
    // mkpath and save both use the DIURNA_SCREENSHOTS folder; picturesOfTheWindow only gets here
    // when it is set.
    const QString dir = qEnvironmentVariable("DIURNA_SCREENSHOTS");
    QDir().mkpath(dir);
    return window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class RiskWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void aPatientWithoutARiskRowGetsOneWithTheDefaults() {
        RiskFixture f;
        // No row exists before begin(), which makes exactly one with the diabetes type and smoking
        // both 0 and the title message 92.
        QCOMPARE(f.data->count(u"betegadatok"), 0);
        QVERIFY(f.window->begin());
        QCOMPARE(f.data->count(u"betegadatok"), 1);
        const Row stored = f.storedProfile();
        QCOMPARE(stored.integer(u"Diabetes"), 0);
        QCOMPARE(stored.integer(u"Dohanyzas"), 0);
        QCOMPARE(f.window->windowTitle(), f.message(92));
        f.window->show();
        for (QCheckBox* box : f.window->findChildren<QCheckBox*>())
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        for (const char* box : {"gbCardialis_betegseg_volt", "gbCerebrovasc_bet_volt",
                                "gbVesebetegseg_volt", "gbDiabetes_volt"})
            QVERIFY2(!child<QGroupBox>(f.window.get(), box)->isChecked(), box);
        // Details of an unchecked disease group are disabled, here chInfarctus of the cardiac
        // group and txtVesebet_egyeb of the kidney group.
        QVERIFY(!child<QWidget>(f.window.get(), "chInfarctus")->isEnabled());
        QVERIFY(!child<QWidget>(f.window.get(), "txtVesebet_egyeb")->isEnabled());
        // The first button of each of these choices is checked, matching the stored 0.
        for (const char* never : {"rbDohanyzas0", "rbAlkohol0", "rbRetina_elteres0"})
            QVERIFY2(child<QRadioButton>(f.window.get(), never)->isChecked(), never);
        // The stored type 0 shows as type 1, out of reach while there is no diabetes.
        QVERIFY(child<QRadioButton>(f.window.get(), "rbDiabetes0")->isChecked());
        QVERIFY(!child<QRadioButton>(f.window.get(), "rbDiabetes0")->isEnabled());
        // Focus starts on chKorai_cardiovasc_betegseg, the first landmark of the tab order in
        // tabFollowsThePage.
        QCOMPARE(f.window->focusWidget(),
                 child<QWidget>(f.window.get(), "chKorai_cardiovasc_betegseg"));
        // A second opening finds the row.
        f.window->hide();
        // Reopening after hide must find the row made before, not add a second one.
        QVERIFY(f.window->begin());
        QCOMPARE(f.data->count(u"betegadatok"), 1);
    }

    void uncheckingADiseaseClearsItsDetails() {
        RiskFixture f;
        // The flags are set on the stored row before begin(), so the window has to load them; the
        // cerebrovascular ones stay set to show that unchecking the cardiac group leaves them
        // alone.
        Row profile = riskFactorRowOf(*f.data, f.patient);
        for (const char* column :
             {"Cardialis_betegseg_volt", "Infarctus", "Angina", "Pozitiv_coronarogram",
              "Revascularizacio", "Congestiv_szivelegtelens", "Cerebrovasc_bet_volt", "TIA"})
            profile.setFlag(QString::fromLatin1(column), true);
        profile.setText(u"Cardialis_betegseg_egyeb", QStringLiteral("pitvarfibrilláció"));
        f.data->post(profile);
        QVERIFY(f.window->begin());
        f.window->show();
        QVERIFY(child<QCheckBox>(f.window.get(), "chAngina")->isChecked());
        QVERIFY(child<QCheckBox>(f.window.get(), "chAngina")->isEnabled());

        auto* cardiac = child<QGroupBox>(f.window.get(), "gbCardialis_betegseg_volt");
        cardiac->setFocus();
        // Space on the focused group box toggles it as a user would, through the window's own
        // toggle handling.
        QTest::keyClick(cardiac, Qt::Key_Space);
        QVERIFY(!cardiac->isChecked());
        for (const char* kind : {"chInfarctus", "chAngina", "chPozitiv_coronarogram",
                                 "chRevascularizacio", "chCongestiv_szivelegtelens"}) {
            QVERIFY2(!child<QCheckBox>(f.window.get(), kind)->isChecked(), kind);
            QVERIFY2(!child<QCheckBox>(f.window.get(), kind)->isEnabled(), kind);
        }
        QVERIFY(child<QLineEdit>(f.window.get(), "txtCardialis_betegseg_egyeb")->text().isEmpty());
        // Checking it again brings the details back into reach, empty.
        QTest::keyClick(cardiac, Qt::Key_Space);
        QVERIFY(child<QCheckBox>(f.window.get(), "chAngina")->isEnabled());
        QVERIFY(!child<QCheckBox>(f.window.get(), "chAngina")->isChecked());
        // The third toggle leaves the group off again, so OK stores it unchecked with every kind
        // false and the other text empty.
        QTest::keyClick(cardiac, Qt::Key_Space);
        click(f.window.get(), "btnOK");

        const Row stored = f.storedProfile();
        for (const char* column :
             {"Cardialis_betegseg_volt", "Infarctus", "Angina", "Pozitiv_coronarogram",
              "Revascularizacio", "Congestiv_szivelegtelens"})
            QVERIFY2(!stored.flag(QString::fromLatin1(column)), column);
        QCOMPARE(stored.text(u"Cardialis_betegseg_egyeb"), QString());
        QVERIFY(stored.flag(u"Cerebrovasc_bet_volt"));
        QVERIFY(stored.flag(u"TIA"));
    }

    void diabetesEnablesItsTypeAndTheChoicesAreStored() {
        RiskFixture f;
        QVERIFY(f.window->begin());
        f.window->show();
        // setChecked toggles the group without a click; the type buttons become enabled and start
        // on rbDiabetes0.
        child<QGroupBox>(f.window.get(), "gbDiabetes_volt")->setChecked(true);
        QVERIFY(child<QRadioButton>(f.window.get(), "rbDiabetes0")->isChecked());
        QVERIFY(child<QRadioButton>(f.window.get(), "rbDiabetes0")->isEnabled());
        // Each button's last digit is the integer stored in its column, as the checks below show:
        // rbDohanyzas2 stores 2, rbAlkohol3 stores 3, rbRetina_elteres4 stores 4.
        child<QRadioButton>(f.window.get(), "rbDiabetes1")->click();
        child<QRadioButton>(f.window.get(), "rbDohanyzas2")->click();
        child<QRadioButton>(f.window.get(), "rbAlkohol3")->click();
        child<QRadioButton>(f.window.get(), "rbRetina_elteres4")->click();
        child<QCheckBox>(f.window.get(), "chBalkamrahypECHO")->click();
        click(f.window.get(), "btnOK");
        Row stored = f.storedProfile();
        QVERIFY(stored.flag(u"Diabetes_volt"));
        QCOMPARE(stored.integer(u"Diabetes"), 1);
        QCOMPARE(stored.integer(u"Dohanyzas"), 2);
        QCOMPARE(stored.integer(u"Alkohol"), 3);
        QCOMPARE(stored.integer(u"Retina_elteres"), 4);
        QVERIFY(stored.flag(u"BalkamrahypECHO"));

        QVERIFY(f.window->begin());
        f.window->show();
        QVERIFY(child<QRadioButton>(f.window.get(), "rbDiabetes1")->isChecked());
        // Unchecking diabetes leaves no type checked, and OK stores -1 as the type.
        child<QGroupBox>(f.window.get(), "gbDiabetes_volt")->setChecked(false);
        QVERIFY(!child<QRadioButton>(f.window.get(), "rbDiabetes0")->isChecked());
        QVERIFY(!child<QRadioButton>(f.window.get(), "rbDiabetes1")->isChecked());
        click(f.window.get(), "btnOK");
        stored = f.storedProfile();
        QVERIFY(!stored.flag(u"Diabetes_volt"));
        QCOMPARE(stored.integer(u"Diabetes"), -1);
    }

    void typingIntoAnOldLaboratoryResultStartsANewOne() {
        RiskFixture f;
        // Both units are mg/dl so the test can show that a new entry keeps the units of the result
        // shown.
        const int old = f.laboratory(QDate(2024, 5, 2), 5.2, 1.1, QStringLiteral("mg/dl"));
        QVERIFY(f.window->begin());
        f.window->show();
        f.window->activateWindow();
        // The window must be active before the mouse click below can give the HDL field focus.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        auto* total = child<QLineEdit>(f.window.get(), "txtKoleszterin");
        auto* hdl = child<QLineEdit>(f.window.get(), "txtHDL_koleszterin");
        QCOMPARE(total->text(), QStringLiteral("5.2"));
        QCOMPARE(child<QLabel>(f.window.get(), "lblLaborDatum")->text(),
                 QStringLiteral("02/05/2024"));
        QVERIFY(!child<QWidget>(f.window.get(), "btnPreviousLab")->isEnabled());
        QVERIFY(child<QWidget>(f.window.get(), "btnDeleteLab")->isEnabled());

        // Clicking into a value of a stored result starts a new entry: focus moves to the total,
        // its text empties, the date becomes kToday, Delete is disabled and the caption turns to
        // message 149.
        QTest::mouseClick(hdl, Qt::LeftButton);
        QVERIFY(f.window->laboratory().entering());
        QCOMPARE(f.window->focusWidget(), total);
        QVERIFY(total->text().isEmpty());
        QCOMPARE(plain(child<QPushButton>(f.window.get(), "btnNewLab")->text()), f.message(149));
        QVERIFY(!child<QWidget>(f.window.get(), "btnDeleteLab")->isEnabled());
        QCOMPARE(child<QLabel>(f.window.get(), "lblLaborDatum")->text(),
                 QStringLiteral("20/08/2025"));
        // The units of the result shown stay for the new one.
        QCOMPARE(child<QComboBox>(f.window.get(), "cbKoleszterin_mertegys")->currentText(),
                 QStringLiteral("mg/dl"));
        QTest::keyClicks(total, QStringLiteral("6.1"));
        hdl->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return total->text() == QStringLiteral("6.1"); }));
        QTest::keyClicks(hdl, QStringLiteral("1.4"));
        auto* fibrinogen = child<QLineEdit>(f.window.get(), "txtFibrinogen");
        fibrinogen->setFocus();
        child<QLineEdit>(f.window.get(), "txtHugysav")->setFocus();
        // A value left empty says 0 once the cursor leaves it.
        QCOMPARE(fibrinogen->text(), QStringLiteral("0"));
        // OK stores the entry and closes the window, leaving the old row at 5.2 beside the new
        // one.
        click(f.window.get(), "btnOK");
        QVERIFY(!f.window->isVisible());

        QCOMPARE(f.data->count(u"Labor"), 2);
        const Row before = *f.data->locateKey(u"Labor", old);
        QCOMPARE(before.real(u"Koleszterin"), 5.2);
        // The patient's last row in the cursor is taken to be the one just made.
        Cursor rows = f.data->laboratory(f.patient);
        rows.last();
        const Row& made = rows.current();
        QCOMPARE(made.real(u"Koleszterin"), 6.1);
        QCOMPARE(made.real(u"HDL_koleszterin"), 1.4);
        QCOMPARE(made.text(u"Koleszterin_mertegys"), QStringLiteral("mg/dl"));
        QCOMPARE(made.dayCount(u"Labor_datum"), toDayCount(kToday));
    }

    void aLaboratoryResultThatCannotBeStoredKeepsTheWindowOpen() {
        RiskFixture f;
        QVERIFY(f.window->begin());
        f.window->show();
        // btnNewLab starts an entry with focus on the total, from a patient with no results.
        click(f.window.get(), "btnNewLab");
        auto* total = child<QLineEdit>(f.window.get(), "txtKoleszterin");
        QCOMPARE(f.window->focusWidget(), total);
        QTest::keyClicks(total, QStringLiteral("5.5"));
        // An HDL of a lone "." is no number, so OK must refuse the entry.
        QTest::keyClicks(child<QLineEdit>(f.window.get(), "txtHDL_koleszterin"),
                         QStringLiteral("."));
        // Seven characters never fit.
        QTest::keyClicks(child<QLineEdit>(f.window.get(), "txtHugysav"), QStringLiteral("1234567"));
        QCOMPARE(child<QLineEdit>(f.window.get(), "txtHugysav")->text(), QStringLiteral("123456"));
        child<QLineEdit>(f.window.get(), "txtHugysav")->setFocus();
        // OK shows message 150 once, keeps the window open, returns focus to the total with its
        // 5.5 kept, and stores no row.
        click(f.window.get(), "btnOK");
        QCOMPARE(f.dialogs.messageTexts(), QStringList{f.message(150)});
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.window->focusWidget(), total);
        QCOMPARE(total->text(), QStringLiteral("5.5"));
        QCOMPARE(f.data->count(u"Labor"), 0);
        // Corrected, Save lab data stores it and the panel browses it.
        child<QLineEdit>(f.window.get(), "txtHDL_koleszterin")->setText(QStringLiteral("1.3"));
        // While entering, btnNewLab stores the entry; after that its caption is message 144 and
        // the values are read-only views of the stored row.
        click(f.window.get(), "btnNewLab");
        QCOMPARE(f.data->count(u"Labor"), 1);
        QVERIFY(!f.window->laboratory().entering());
        QCOMPARE(plain(child<QPushButton>(f.window.get(), "btnNewLab")->text()), f.message(144));
        QCOMPARE(child<QLineEdit>(f.window.get(), "txtHDL_koleszterin")->text(),
                 QStringLiteral("1.3"));
        QVERIFY(child<QLineEdit>(f.window.get(), "txtHDL_koleszterin")->isReadOnly());
    }

    void browsingAndDeletingResults() {
        RiskFixture f;
        // Browsing starts on the newer of the two rows, 5, with only Previous enabled.
        f.laboratory(QDate(2023, 1, 5), 4.0, 1.0);
        f.laboratory(QDate(2024, 1, 5), 5.0, 1.0);
        QVERIFY(f.window->begin());
        f.window->show();
        auto* total = child<QLineEdit>(f.window.get(), "txtKoleszterin");
        auto* previous = child<QWidget>(f.window.get(), "btnPreviousLab");
        auto* next = child<QWidget>(f.window.get(), "btnNextLab");
        QCOMPARE(total->text(), QStringLiteral("5"));
        QVERIFY(previous->isEnabled() && !next->isEnabled());
        click(f.window.get(), "btnPreviousLab");
        QCOMPARE(total->text(), QStringLiteral("4"));
        QVERIFY(!previous->isEnabled() && next->isEnabled());

        // Answered No, message 1200 deletes nothing; answered Yes, the shown 4 is removed and the
        // remaining 5 is shown with neither browse button enabled.
        f.dialogs.messageAnswers = {DialogResult::No};
        click(f.window.get(), "btnDeleteLab");
        QCOMPARE(f.dialogs.messageTexts(), QStringList{f.message(1200)});
        QCOMPARE(f.data->count(u"Labor"), 2);
        f.dialogs.messageAnswers = {DialogResult::Yes};
        click(f.window.get(), "btnDeleteLab");
        QCOMPARE(f.data->count(u"Labor"), 1);
        QCOMPARE(total->text(), QStringLiteral("5"));
        QVERIFY(!previous->isEnabled() && !next->isEnabled());
    }

    void cancelAsksUnlessOkClosedTheWindowWithNothingUnsaved() {
        RiskFixture f;
        // The window runs modal in this test, so every step until it closes happens inside
        // whenModal.
        const QString question = f.message(288);
        whenModal(f.window.get(), [&] {
            f.dialogs.messageAnswers = {DialogResult::Yes};
            // Escape asks message 288 with Yes, No and Cancel even with nothing changed, since OK
            // has not closed the window yet, and after Yes the window is still open.
            QTest::keyClick(f.window.get(), Qt::Key_Escape);
            QCOMPARE(f.dialogs.messageTexts(), QStringList{question});
            QCOMPARE(f.dialogs.messages.last().buttons,
                     DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
            QVERIFY(f.window->isVisible());
            child<QCheckBox>(f.window.get(), "chHypertinia")->click();
            f.dialogs.messageAnswers = {DialogResult::No};
            // Cancel answered No closes the window with Rejected and drops the Hypertinia click,
            // as the stored row shows.
            click(f.window.get(), "btnCancel");
        });
        QCOMPARE(f.window->showModal(), int(QDialog::Rejected));
        QVERIFY(!f.storedProfile().flag(u"Hypertinia"));

        QVERIFY(f.window->begin());
        QVERIFY(!child<QCheckBox>(f.window.get(), "chHypertinia")->isChecked());
        f.window->show();
        // OK with nothing changed closes the window; from then on Cancel closes it without any
        // message.
        click(f.window.get(), "btnOK");
        // Once OK has closed it, nothing left unsaved closes without a question …
        f.dialogs.messages.clear();
        QVERIFY(f.window->begin());
        f.window->show();
        click(f.window.get(), "btnCancel");
        QVERIFY(f.dialogs.messages.isEmpty());
        QVERIFY(!f.window->isVisible());
        // … but unsaved edits still ask, so they are never dropped silently.
        QVERIFY(f.window->begin());
        f.window->show();
        child<QCheckBox>(f.window.get(), "chHypertinia")->click();
        // Answering Cancel to the question keeps the window open with the edit still in it.
        f.dialogs.messageAnswers = {DialogResult::Cancel};
        click(f.window.get(), "btnCancel");
        QCOMPARE(f.dialogs.messageTexts(), QStringList{question});
        QVERIFY(f.window->isVisible());
        // A new laboratory result left unstored is dropped on closing.
        click(f.window.get(), "btnNewLab");
        QTest::keyClicks(child<QLineEdit>(f.window.get(), "txtKoleszterin"), QStringLiteral("5"));
        f.dialogs.messageAnswers = {DialogResult::No};
        // Answered No, Cancel closes the window, drops the typed 5 so the Labor count stays 0, and
        // drops the Hypertinia click.
        click(f.window.get(), "btnCancel");
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.data->count(u"Labor"), 0);
        QVERIFY(!f.storedProfile().flag(u"Hypertinia"));
    }

    void printChecksThePrinterAndPrintsWhatTheWindowShows() {
        RiskFixture f;
        QVERIFY(f.window->begin());
        // Before setHooks is called, Print is disabled.
        QVERIFY(!child<QWidget>(f.window.get(), "btnPrint")->isEnabled());
        bool printer = false;
        QList<CvReportHeader> previews;
        // The printer check, the preview that receives the report header, and an empty third hook;
        // the test reads printer and previews through the captures.
        f.window->setHooks({[&printer] { return printer; },
                            [&previews](const CvReportHeader& h) { previews << h; },
                            {}});
        f.window->show();
        click(f.window.get(), "btnPrint");
        // Without a printer, Print shows message 70 and hands no header to the preview.
        QCOMPARE(f.dialogs.messageTexts(), QStringList{f.message(70)});
        QVERIFY(previews.isEmpty());

        printer = true;
        child<QCheckBox>(f.window.get(), "chHypertinia")->click();
        click(f.window.get(), "btnNewLab");
        QTest::keyClicks(child<QLineEdit>(f.window.get(), "txtKoleszterin"), QStringLiteral("5.5"));
        // With a printer, Print first stores the profile and the entry (Labor count 1, entering
        // over), then hands over a header with the physician, the patient and the birth date as
        // dd/MM/yyyy text.
        click(f.window.get(), "btnPrint");
        QCOMPARE(previews.size(), 1);
        QCOMPARE(previews[0].physicianText, QStringLiteral("Szabó Éva"));
        QCOMPARE(previews[0].patientText, QStringLiteral("Kiss Anna"));
        QCOMPARE(previews[0].birthDateSource, int(CvReportHeader::BirthDateText));
        QCOMPARE(previews[0].birthDateText, QStringLiteral("07/03/1961"));
        QCOMPARE(f.data->count(u"Labor"), 1);
        QVERIFY(f.storedProfile().flag(u"Hypertinia"));
        QVERIFY(!f.window->laboratory().entering());
    }

    void theRiskFollowsTheWindow() {
        RiskFixture f;
        QVERIFY(f.window->begin());
        auto* risk = child<QLabel>(f.window.get(), "lblRisk");
        // Before any reading or laboratory result, the label shows message 69.
        QCOMPARE(risk->text(), f.message(69));
        addOfficeReading(*f.data, f.patient, {141, 80, 70}, wallClock(QDate(2025, 3, 1)));
        addOfficeReading(*f.data, f.patient, {138, 80, 70}, wallClock(QDate(2025, 3, 1)));
        f.laboratory(QDate(2025, 2, 1), 5.5, 1.3);
        // Two readings on one day and a result make a risk computable; begin() again loads them.
        QVERIFY(f.window->begin());
        f.window->show();
        const QString plainRisk = risk->text();
        QVERIFY(plainRisk.startsWith(f.message(71) + QStringLiteral(": ")));
        // Smoking and diabetes change without OK; the label is recomputed from the window's
        // unsaved state.
        child<QRadioButton>(f.window.get(), "rbDohanyzas2")->click();
        child<QGroupBox>(f.window.get(), "gbDiabetes_volt")->setChecked(true);
        // A woman, smoking, with diabetes: the figure the CV report prints for her.
        QVERIFY2(risk->text().endsWith(QStringLiteral(": 42 %")), qPrintable(risk->text()));
        QVERIFY(risk->text() != plainRisk);
    }

    void theCvReportPreviewShowsTheCurrentPatientAndOkClosesIt() {
        RiskFixture f;
        // RiskWindows has a risk window of its own, so setToday is given to that one and not to
        // f.window.
        RiskWindows windows(*f.session, *f.data);
        windows.riskWindow().setToday([] { return kToday; });
        QVERIFY(windows.riskWindow().begin());
        windows.riskWindow().show();
        child<QCheckBox>(&windows.riskWindow(), "chHypertinia")->click();
        // Opens one preview for a header built from the current selection with message 73.
        windows.previewCvReport(cvReportHeaderOfSelection(*f.data, f.message(73)));
        const QList<ReportPreviewWindow*> previews = ReportPreviewWindow::openWindows();
        QCOMPARE(previews.size(), 1);
        const ReportDocument& document = previews.front()->document();
        QCOMPARE(document.pageCount(), 1);
        QStringList texts;
        // Only the text items of the single page are collected; any other page item is ignored.
        for (const PageItem& item : document.page(0).items) {
            if (const auto* text = std::get_if<TextItem>(&item))
                texts << text->text;
        }
        QCOMPARE(previews.front()->windowTitle(), f.message(92));
        QVERIFY(texts.contains(QStringLiteral("Kiss Anna")));
        QVERIFY(texts.contains(QStringLiteral("07/03/1961")));
        QVERIFY(texts.contains(QStringLiteral("Szabó Éva")));
        // With no readings or results, the page carries message 69, as the label did.
        QVERIFY(texts.contains(f.message(69)));
        previews.front()->close();
        // Waits until the closed preview has left openWindows.
        QTRY_VERIFY(ReportPreviewWindow::openWindows().isEmpty());

        // The window's Print stores what it shows before the page is read.
        windows.riskWindow().setHooks(
            {[] { return true; },
             [&windows](const CvReportHeader& header) { windows.previewCvReport(header); },
             &ReportPreviewWindow::closeAll});
        // Print stores the Hypertinia click before the preview reads the row.
        click(&windows.riskWindow(), "btnPrint");
        QCOMPARE(ReportPreviewWindow::openWindows().size(), 1);
        QVERIFY(f.storedProfile().flag(u"Hypertinia"));
        click(&windows.riskWindow(), "btnOK");
        QTRY_VERIFY(ReportPreviewWindow::openWindows().isEmpty());
    }

    void thePatientWindowOpensTheRiskWindowAndTheCvReport() {
        RiskFixture f;
        DatabaseWindows database(*f.session, *f.data);
        RiskWindows risk(*f.session, *f.data);
        // Wired as the program wires them.
        database.setPatientHooks({[&risk] { risk.riskFactors(); },
                                  [&risk] { risk.cvReport(); },
                                  {},
                                  &ReportPreviewWindow::closeAll});
        TbetegadatForm& details = database.patientDetails();
        QVERIFY(details.begin(TbetegadatForm::EditPatient));
        details.show();
        // btnRisk opens the risk window modally, so OK has to be clicked inside its exec loop.
        whenModal(&risk.riskWindow(), [&] {
            QCOMPARE(risk.riskWindow().windowTitle(), f.message(92));
            click(&risk.riskWindow(), "btnOK");
        });
        click(&details, "btnRisk");
        QCOMPARE(f.data->count(u"betegadatok"), 1);

        click(&details, "btnCVReport");
        // The outcome depends on this machine: with a default printer a preview opens, without one
        // message 70 appears.
        if (hasDefaultPrinter()) {
            QCOMPARE(ReportPreviewWindow::openWindows().size(), 1);
            ReportPreviewWindow::closeAll();
        } else {
            QCOMPARE(f.dialogs.messageTexts(), QStringList{f.message(70)});
            QVERIFY(ReportPreviewWindow::openWindows().isEmpty());
        }
    }

    void tabFollowsThePage() {
        RiskFixture f;
        f.window->setHooks({[] { return true; }, [](const CvReportHeader&) {}, {}});
        QVERIFY(f.window->begin());
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QStringList order;
        QWidget* w = f.window.get();
        // Follows the focus chain for at most 500 steps or until it comes back to the window,
        // keeping visible, enabled widgets that take Tab focus.
        for (int i = 0; i < 500; ++i) {
            w = w->nextInFocusChain();
            if (w == f.window.get())
                break;
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                order << w->objectName();
        }
        const QStringList landmarks{"chKorai_cardiovasc_betegseg",
                                    "gbCardialis_betegseg_volt",
                                    "gbVesebetegseg_volt",
                                    "gbDiabetes_volt",
                                    "rbDohanyzas0",
                                    "chBalkamrahypEKG",
                                    "rbRetina_elteres0",
                                    "chAthero_plaque",
                                    "txtKoleszterin",
                                    "cbKoleszterin_mertegys",
                                    "txtHugysav",
                                    "btnNewLab",
                                    "btnPrint",
                                    "btnOK",
                                    "btnCancel"};
        // Each landmark must come after the one before it; a missing one gives index -1 and fails
        // as well.
        qsizetype at = -1;
        for (const QString& landmark : landmarks) {
            const qsizetype next = order.indexOf(landmark);
            QVERIFY2(next > at,
                     qPrintable(landmark + QStringLiteral(" in ") + order.join(QLatin1Char(' '))));
            at = next;
        }
    }

    void captionsFitInEveryLanguage() {
        for (const QString& language :
             {QStringLiteral("Eng.msg"), QStringLiteral("Hun.msg"), QStringLiteral("Cze.msg")}) {
            // Each language gets a new fixture and database, so the captions come from that
            // message file.
            RiskFixture f(language);
            f.laboratory(QDate(2025, 2, 1), 5.5, 1.3);
            QVERIFY(f.window->begin());
            f.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
            QSet<QChar> mnemonics;
            QStringList unmarked;
            for (QWidget* w : f.window->findChildren<QWidget*>()) {
                if (!w->isVisible())
                    continue;
                QString text;
                bool needsMnemonic = false;
                if (auto* label = qobject_cast<QLabel*>(w)) {
                    text = label->text();
                    // A label with a buddy and any push button must carry a mnemonic; check boxes,
                    // radio buttons and group boxes may go without.
                    needsMnemonic = label->buddy();
                } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                    text = button->text();
                    needsMnemonic = qobject_cast<QPushButton*>(w);
                } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
                    text = box->title();
                    // A group box title needs 30 pixels beyond the width of its text without
                    // ampersands.
                    QVERIFY2(box->width() >= box->fontMetrics().horizontalAdvance(plain(text)) + 30,
                             qPrintable(language + QStringLiteral(": ") + text));
                } else {
                    continue;
                }
                QVERIFY2(w->width() >= w->minimumSizeHint().width(),
                         qPrintable(language + QStringLiteral(": ") + text +
                                    QStringLiteral(" is clipped")));
                // An ampersand followed by any other character marks a mnemonic; its next
                // character, lowercased, must be unique among all visible captions of the window
                // in this language.
                const qsizetype amp = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
                if (amp < 0) {
                    if (needsMnemonic)
                        unmarked << text;
                    continue;
                }
                const QChar key = text.at(amp + 1).toLower();
                QVERIFY2(!mnemonics.contains(key),
                         qPrintable(language + QStringLiteral(": ") + text));
                mnemonics.insert(key);
            }
            QVERIFY2(unmarked.isEmpty(), qPrintable(language + QStringLiteral(": ") +
                                                    unmarked.join(QStringLiteral(", "))));
            // Entering changes the btnNewLab caption, which must then also carry a mnemonic and
            // fit its button.
            click(f.window.get(), "btnNewLab");
            QVERIFY2(
                child<QPushButton>(f.window.get(), "btnNewLab")->text().contains(QLatin1Char('&')),
                qPrintable(language));
            QVERIFY(child<QPushButton>(f.window.get(), "btnNewLab")->width() >=
                    child<QPushButton>(f.window.get(), "btnNewLab")->minimumSizeHint().width());
            // The entry is dropped before this language's fixture goes away.
            f.window->laboratory().discardEntry();
        }
    }

    // Pictures of the window in each language, for checking its layout by eye; without a folder
    // for them there is nothing to do, and the run says so.
    void picturesOfTheWindow() {
        if (qEnvironmentVariableIsEmpty("DIURNA_SCREENSHOTS"))
            QSKIP("DIURNA_SCREENSHOTS is not set: no pictures to take");
        for (const QString& language :
             {QStringLiteral("Eng.msg"), QStringLiteral("Hun.msg"), QStringLiteral("Cze.msg")}) {
            RiskFixture f(language);
            f.laboratory(QDate(2025, 2, 1), 5.5, 1.3);
            QVERIFY(f.window->begin());
            f.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
            // baseName turns Eng.msg into Eng, giving risk-Eng.png and risk-entry-Eng.png.
            const QString base = QFileInfo(language).baseName();
            QVERIFY(savePicture(f.window.get(), QStringLiteral("risk-") + base));
            click(f.window.get(), "btnNewLab");
            QVERIFY(savePicture(f.window.get(), QStringLiteral("risk-entry-") + base));
            f.window->laboratory().discardEntry();
        }
    }
};

// With DIURNA_SCREENSHOTS the pictures are taken on whatever display is there (a virtual one
// under xvfb-run); the ordinary run stays offscreen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DIURNA_SCREENSHOTS"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    // A runtime folder of its own for this run, removed with the QTemporaryDir when main returns.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // The application must exist before any widget is made, so the test object comes after it.
    GuardedApplication app(argc, argv);
    RiskWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "RiskWindowTest.moc"
