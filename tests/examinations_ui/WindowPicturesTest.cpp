// Pictures of the protocol set-up window and its dialogs and of the examination list, for
// checking their layout by eye:
//   DIURNA_SCREENSHOTS=DIR xvfb-run build/tests/examinations_ui_window_pictures_test
// DIURNA_SCREENSHOT_LANGUAGE=Hun.msg shows them in another language. Without DIURNA_SCREENSHOTS
// the test has nothing to do.

#include "ScriptedDialogs.h"
#include "TestSession.h"
#include "database/DataModule.h"
#include "examinations/ReservationLocks.h"
#include "examinations/ui/DayIdok.h"
#include "examinations/ui/InterDay.h"
#include "examinations/ui/StartIdoB.h"
#include "examinations/ui/TervDay.h"
#include "examinations/ui/TervDayUj.h"
#include "examinations/ui/VizsDay.h"
#include "frame/WallClock.h"
#include "frame/ui/GuardedApplication.h"

#include <QDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

using namespace diurna;

namespace {

// Empty when the variable is unset. Both pictures() and main() treat an empty value as having
// nothing to do.
QString directory() {
    return qEnvironmentVariable("DIURNA_SCREENSHOTS");
}

// Waits until the window is exposed, then 200 ms more so layout and painting can settle, grabs its
// contents and writes DIR/name.png. The printed path lists each picture in the run's output. A
// failed QVERIFY returns only from this helper while the test records the failure.
void save(QWidget* window, const QString& name) {
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(200);
    const QString path = directory() + QLatin1Char('/') + name + QStringLiteral(".png");
    QVERIFY(window->grab().save(path));
    std::printf("screenshot %s\n", qPrintable(path));
}

// Saves the dialog once its exec() has shown it, then cancels it.
void pictureWhenModal(const char* objectName, const QString& name) {
    // exec() blocks the caller, so the check has to run from inside the dialog's own event loop,
    // which is why it polls every 10 ms. The timer lives on the heap so it outlives this call, and
    // it deletes itself once the named dialog has been found.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, objectName, name] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The timer ignores calls where no modal widget is up yet or where another dialog is
        // active. This way only the dialog whose objectName matches is pictured.
        if (!modal || modal->objectName() != QLatin1String(objectName))
            return;
        // Stopping comes before save() because save() waits and so runs the event loop. A timer
        // still running would fire again and picture the same dialog twice.
        timer->stop();
        timer->deleteLater();
        save(modal, name);
        // reject() ends the dialog's exec(), so the blocked call in pictures() returns and the
        // test moves on.
        modal->reject();
    });
    timer->start();
}

} // namespace

class WindowPicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void pictures() {
        // Covers a direct run without the folder; main() already exits with 77 in that case.
        if (directory().isEmpty())
            QSKIP("DIURNA_SCREENSHOTS is not set");
        // mkpath creates any missing parent folders and does nothing if the folder is already
        // there.
        QDir().mkpath(directory());
        const QString language = qEnvironmentVariable("DIURNA_SCREENSHOT_LANGUAGE");
        test::TestHome home;
        auto session =
            test::makeSession(home, language.isEmpty() ? QStringLiteral("Eng.msg") : language);
        auto data = std::move(*TDMVesp::open(home.home(), session->settings.values()));
        test::ScriptedDialogs dialogs;
        auto locks = reservationLocksFor(*data);
        // The long accented names make any clipping of wide text visible in the pictures.
        Row physician = data->append(u"VizsOrv");
        physician.setText(u"VezetekNev", QStringLiteral("Szentgyörgyváryné"));
        physician.setText(u"KeresztNev", QStringLiteral("Eleonóra"));
        data->post(physician);
        Row patient = data->append(u"Beteg");
        patient.setInteger(u"VizsOrvAz", physician.key());
        patient.setText(u"VezetekNev", QStringLiteral("Hosszúnevű-Kovácsházy"));
        patient.setText(u"KeresztNev", QStringLiteral("Krisztina Ágnes"));
        data->post(patient);
        CurrentSelection selection = data->selection();
        selection.vizsOrvAz = physician.key();
        selection.betegAz = patient.key();
        data->postSelection(selection);

        // begin() must succeed before the window is shown. The third period row is made current so
        // the picture shows a selection. If the list has fewer than three rows, topLevelItem(2) is
        // null and no row is selected.
        TervDay window(*session, *data, *locks);
        QVERIFY(window.begin());
        auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lbPeriod"));
        list->setCurrentItem(list->topLevelItem(2));
        window.show();
        save(&window, QStringLiteral("protocol-setup"));

        // Each pictureWhenModal call is armed before the call that opens its dialog, because that
        // call blocks in exec() until the timer rejects the dialog.
        pictureWhenModal("StartIdoB", QStringLiteral("start-time"));
        window.startDialog().choose(window.start());
        pictureWhenModal("DayIdok", QStringLiteral("time-of-day"));
        window.timeDialog().choose(session->text(254, "Special period"), session->text(249, "End"),
                                   DayTime{10, 0});
        pictureWhenModal("TervDayUj", QStringLiteral("preset"));
        Preset preset;
        preset.remark = QStringLiteral("Éjszakai mérés");
        window.presetDialog().edit(preset);
        // The times lie three hours on either side of a fixed 06:30, so the picture is the same on
        // every run.
        InterDay boundary(*session, &window);
        pictureWhenModal("InterDay", QStringLiteral("period-boundary"));
        const QDateTime at = wallClock(QDate(2025, 8, 21), QTime(6, 30));
        boundary.choose(at, at.addSecs(-3 * 3600), at.addSecs(3 * 3600), InterDay::Ending::Asleep);

        // Three examinations, one for each state letter, give the list one row of each kind.
        for (const auto& [number, state] :
             {std::pair{1, "Z"}, std::pair{2, "F"}, std::pair{3, "L"}}) {
            Row exam = data->append(u"Vizsgalat");
            exam.setInteger(u"VizsOrvAz", physician.key());
            exam.setInteger(u"BetegAz", patient.key());
            exam.setText(u"MuszTipus", QStringLiteral("D"));
            exam.setInteger(u"VizsNev", number);
            exam.setText(u"VizsTipus", QLatin1String(state));
            // A day fraction of .90625 is 21:45 and .375 is 09:00. Each number moves both times on
            // by 7 days; number 2, for example, gives 45903.90625 and 45904.375. The "L" row gets
            // no LekerdIdo.
            exam.setDayCount(u"FelProgIdo", 45889.90625 + 7 * number);
            if (QLatin1String(state) != QLatin1String("L"))
                exam.setDayCount(u"LekerdIdo", 45890.375 + 7 * number);
            data->post(exam);
        }
        VizsDay examinations(*session, *data);
        pictureWhenModal("VizsDay", QStringLiteral("examination-list"));
        // Blocks until the timer armed just above has pictured and rejected the list.
        examinations.showModal();
    }
};

// The pictures are taken on whatever display is there (a virtual one under xvfb-run); the
// ordinary run stays offscreen.
int main(int argc, char** argv) {
    // Without a folder for the pictures there is nothing to do: the run says "skipped" (exit
    // code 77, which ctest reads so) rather than passing.
    if (qEnvironmentVariableIsEmpty("DIURNA_SCREENSHOTS")) {
        std::printf("skipped: DIURNA_SCREENSHOTS is not set\n");
        return 77;
    }
    // XDG_RUNTIME_DIR is set before the application is created. The QTemporaryDir folder is
    // removed when main returns.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    GuardedApplication app(argc, argv);
    WindowPicturesTest test;
    // qExec runs the private slots, which here means only pictures().
    return QTest::qExec(&test, argc, argv);
}

#include "WindowPicturesTest.moc"
