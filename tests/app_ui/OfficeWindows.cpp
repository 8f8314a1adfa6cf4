/*
 * Builds a small clinic on a fresh home (one physician, one patient of theirs with one medication,
 * both selected) and leads each office window the tests check past the caller's visit. Modeless
 * windows are shown, handed to the visit and hidden again; the two modal ones, the settings window
 * and the report settings, are caught by a polling timer inside their own exec() and rejected once
 * visited. Each window that never comes up is returned by name or label, so a caller fails with
 * the whole list. The main window is built in its own scope and destroyed before the others are
 * made.
 */
#include "OfficeWindows.h"

#include "ExaminationBuilder.h"
#include "TestSession.h"
#include "analysis/MeasurementListTexts.h"
#include "analysis/ViewedExamination.h"
#include "app/gui/TVezpult.h"
#include "app/gui/Tportform.h"
#include "database/records/MedicationRecords.h"
#include "database/ui/DatabaseWindows.h"
#include "database/ui/MedicationPanel.h"
#include "database/ui/TDiagnozis.h"
#include "database/ui/TbetegadatForm.h"
#include "database/ui/Tbetegvalasztas.h"
#include "database/ui/Torvosadatok.h"
#include "database/ui/Torvosvalasztas.h"
#include "database/ui/Tujgymodos.h"
#include "database/ui/Tujgyogyszer.h"
#include "exchange/ui/TfrmOutlook.h"
#include "exchange/ui/TfrmReg.h"
#include "frame/ui/IdentityWindow.h"
#include "reports/ui/TfrmReport.h"
#include "reports/ui/Tprnall.h"

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace diurna::test {
namespace {

// A module that cannot open ends the whole run through qFatal with its error text, rather than
// failing one test.
std::unique_ptr<TDMVesp> openData(const TestHome& home, const Session& session) {
    auto module = TDMVesp::open(home.home(), session.settings.values());
    if (!module)
        qFatal("%s", qPrintable(module.error()));
    return std::move(*module);
}

// Shows `window`, lets `visit` see it, hides it again; false when it never came up.
bool visitShown(QWidget& window, const std::function<void(QWidget&)>& visit) {
    // A window counts as up only when it is both exposed and active; one that never gets there is
    // neither visited nor hidden here.
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowActive(&window))
        return false;
    visit(window);
    window.hide();
    return true;
}

// Runs `visit` on the modal window of that name as soon as it is up (inside its exec()), then
// closes it; `opened` tells whether it ever came.
void whenModal(const QString& name, const std::function<void(QWidget&)>& visit, bool& opened) {
    opened = false;
    // The timer has no parent and polls every 5 ms, so it fires inside the modal's own exec() loop
    // while the caller is blocked; it stops and deletes itself only once the named window is the
    // active modal one.
    auto* timer = new QTimer;
    timer->setInterval(5);
    // `opened` is captured by reference, so the caller's bool must outlive the modal's exec(); the
    // callers read it right after the blocking call returns.
    QObject::connect(timer, &QTimer::timeout, [timer, name, visit, &opened] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || modal->objectName() != name)
            return;
        timer->stop();
        timer->deleteLater();
        opened = QTest::qWaitForWindowActive(modal);
        if (opened)
            visit(*modal);
        // Rejecting ends the modal's exec(), which lets the blocked caller go on.
        modal->reject();
    });
    timer->start();
}

} // namespace

// `session` is made from `home` and the language, and `data` from `home` and `session`, so the
// members must be declared in that order.
OfficeClinic::OfficeClinic(const QString& language)
    : session(makeSession(home, language)), data(openData(home, *session)) {
    doctor = post("VizsOrv", {{"VezetekNev", QStringLiteral("Szabó")},
                              {"KeresztNev", QStringLiteral("Éva")},
                              {"Pecsetszam", QStringLiteral("12345")}});
    patient = post("Beteg", {{"VizsOrvAz", doctor},
                             {"VezetekNev", QStringLiteral("Kiss")},
                             {"KeresztNev", QStringLiteral("Anna")},
                             {"Tajszam", QStringLiteral("111111110")}});
    // The edit-medication window is begun with the front of this patient's medication list, which
    // this one stored item keeps from being empty.
    storeNewMedication(*data, patient, QStringLiteral("ASPIRIN"), 1, QStringLiteral("100 mg"));
    CurrentSelection selection = data->selection();
    selection.vizsOrvAz = doctor;
    selection.betegAz = patient;
    // Both ids go into the current selection, which is what the opinion window's
    // showForCurrentPatient and the patient windows start from.
    data->postSelection(selection);
}

// Sets each column by its Latin-1 name, posts the row and returns the key read after posting.
int OfficeClinic::post(const char* table, const QList<std::pair<const char*, QVariant>>& values) {
    Row row = data->append(QString::fromLatin1(table));
    for (const auto& [column, value] : values)
        row.setValue(QString::fromLatin1(column), value);
    data->post(row);
    return row.key();
}

QStringList visitOfficeWindows(OfficeClinic& c, const std::function<void(QWidget&)>& visit) {
    QStringList missing;
    const auto shown = [&](QWidget& window) {
        if (!visitShown(window, visit))
            missing << window.objectName();
    };
    {
        // Kept in its own block, so the main window is destroyed before the identity window is
        // built.
        TVezpult main(*c.session, *c.data, {}, {});
        shown(main);
    }
    IdentityWindow identity(*c.session);
    shown(identity);

    DatabaseWindows windows(*c.session, *c.data);
    windows.physicians().begin();
    shown(windows.physicians());
    // A failed begin is recorded under a readable label, but the window is still shown and
    // visited.
    if (!windows.physicianDetails().begin(Torvosadatok::EditPhysician))
        missing << QStringLiteral("physician details");
    shown(windows.physicianDetails());
    windows.patients().begin(Tbetegvalasztas::Selection);
    shown(windows.patients());
    TbetegadatForm& details = windows.patientDetails();
    if (!details.begin(TbetegadatForm::EditPatient))
        missing << QStringLiteral("patient details");
    shown(details);
    Tujgyogyszer& newMedication = details.medication().newMedicationWindow();
    newMedication.begin(c.patient);
    shown(newMedication);
    Tujgymodos& editMedication = details.medication().editMedicationWindow();
    editMedication.begin(medicationItems(*c.data, c.patient).front());
    shown(editMedication);
    if (!windows.opinion().showForCurrentPatient())
        missing << QStringLiteral("opinion");
    shown(windows.opinion());

    TfrmReg mailer(*c.session);
    shown(mailer);
    TfrmOutlook outlook(*c.session);
    shown(outlook);

    // The settings window opens modally, on its set-up page.
    Tportform settings(*c.session, *c.data, {});
    // whenModal resets `opened` to false itself, so this one bool is reused for the second modal
    // window below.
    bool opened = false;
    // The timer is armed before open(0), because open blocks in the modal's exec() until the
    // timer's reject ends it.
    whenModal(QStringLiteral("Tportform"), visit, opened);
    settings.open(0);
    if (!opened)
        missing << QStringLiteral("Tportform");

    // The report composer on an examination of its own, and its standard report settings.
    ExaminationBuilder build(*c.data);
    const int exam = build.examination(c.doctor, c.patient, august(20, 9));
    // Twelve measurements half an hour apart, all with the same values, starting at the
    // examination's time.
    for (int half = 0; half < 12; ++half)
        build.measurement(august(20, 9).addSecs(half * 1800), 135, 85, 70);
    auto viewed = ViewedExamination::open(*c.data, exam, measurementListTexts(*c.session));
    // On failure, the error is added and the list returned at once; the composer and its settings
    // window are then not visited.
    if (!viewed)
        return missing << QStringLiteral("composer: ") + viewed.error();
    // The temporary folder holds the composer's work file and is removed when the function
    // returns.
    QTemporaryDir working;
    Tprnall composer(*c.session, *c.data);
    composer.begin(*viewed, {}, working.filePath(QStringLiteral("Tmp.tmp")));
    shown(composer);
    // Armed by the settings window's own object name before showModal blocks.
    whenModal(composer.settingsWindow().objectName(), visit, opened);
    composer.settingsWindow().showModal();
    if (!opened)
        missing << composer.settingsWindow().objectName();
    return missing;
}

} // namespace diurna::test
