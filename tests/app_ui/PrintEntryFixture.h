#pragma once

// A started program with one physician, one patient of theirs made current and an examination of
// that patient: the ground the tests of the print entry points stand on. The print system the
// test process sees (a private scheduler or none) decides whether a default printer exists.

#include "ExaminationBuilder.h"
#include "ScriptedDialogs.h"
#include "TestHome.h"
#include "analysis/MeasurementListTexts.h"
#include "analysis/ViewedExamination.h"
#include "analysis/ui/ExaminationViewer.h"
#include "app/gui/CommandHooksFactory.h"
#include "app/gui/ProgramRun.h"
#include "app/gui/TVezpult.h"
#include "app/gui/ViewerWiring.h"
#include "database/DataModule.h"
#include "database/DayCount.h"
#include "database/ui/DatabaseWindows.h"
#include "frame/Session.h"
#include "reports/ui/ReportPreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace diurna::test {

// Runs `steps` on the window named `name` once it is the active modal window (inside its exec()).
inline void whenModal(const char* name, std::function<void(QWidget*)> steps) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, name, steps] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String(name))
            return;
        timer->stop();
        timer->deleteLater();
        steps(modal);
    });
    timer->start(10);
}

// For its lifetime, closes the window named `name` whenever it is the active modal window and
// counts how often it came up.
class ModalWatch {
  public:
    explicit ModalWatch(const char* name) : name_(QLatin1String(name)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == name_) {
                ++shown;
                modal->close();
            }
        });
        timer_.start(10);
    }
    int shown = 0;

  private:
    QString name_;
    QTimer timer_;
};

template <class T> T* childOf(QWidget* window, const char* name) {
    auto* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s in %s", name, qPrintable(window->objectName()));
    return found;
}

// Every text of a preview's pages, one line each.
inline QString previewText(const ReportPreviewWindow& preview) {
    QStringList texts;
    for (const ReportPage& page : preview.document().pages())
        for (const PageItem& item : page.items)
            if (const auto* text = std::get_if<TextItem>(&item))
                texts << text->text;
    return texts.join(QLatin1Char('\n'));
}

class PrintingClinic {
  public:
    static constexpr int kMeasurements = 8;

    PrintingClinic() {
        if (!identityWritten)
            qFatal("the test identity was not written");
        if (!run.start())
            qFatal("the program did not start");
        TDMVesp& data = *run.data();
        ExaminationBuilder build(data);
        physician = build.physician();
        patient = build.patient(physician);
        Row row = *data.locateKey(u"Beteg", patient);
        row.setDayCount(u"Szuldat", toDayCount(QDate(1961, 3, 7)));
        data.post(row);
        exam = build.examination(physician, patient, august(20, 9));
        for (int half = 0; half < kMeasurements; ++half)
            build.measurement(august(20, 9).addSecs(half * 1800), 130, 80, 70);
        // The physician first: choosing one leaves no patient selected.
        CurrentSelection selection = data.selection();
        selection.vizsOrvAz = physician;
        data.postSelection(selection);
        selection = data.selection();
        selection.betegAz = patient;
        data.postSelection(selection);
        run.mainWindow()->show();
    }

    // Opens the current patient's window from the main window's menu, runs `steps` in it and
    // closes it again (Cancel, without going on editing).
    void inPatientWindow(const std::function<void(QWidget*)>& steps) {
        whenModal("TbetegadatForm", [this, steps](QWidget* window) {
            steps(window);
            dialogs.messageAnswers = {DialogResult::No};
            static_cast<QDialog*>(window)->reject();
        });
        run.mainWindow()->findChild<QAction*>(QStringLiteral("mnuEditPatient"))->trigger();
    }

    // Opens the examination in the viewer with the program's own wiring, runs `steps` in it and
    // closes it.
    void inViewer(const std::function<void(QWidget*)>& steps) {
        auto database = std::make_shared<DatabaseWindows>(*run.session(), *run.data());
        const ViewerHooks hooks = makeViewerHooks(run, database);
        whenModal("TVizsDayMegj", [steps](QWidget* window) {
            steps(window);
            static_cast<QDialog*>(window)->reject();
        });
        openExaminationViewer(*run.session(), *run.data(), exam, hooks, run.mainWindow());
    }

    ViewedExamination viewed() {
        auto opened =
            ViewedExamination::open(*run.data(), exam, measurementListTexts(*run.session()));
        if (!opened)
            qFatal("%s", qPrintable(opened.error()));
        return std::move(*opened);
    }

    TestHome home;
    // Before the program starts: an incomplete identity would bring up its window.
    bool identityWritten = completeIdentity(home.home());
    ScriptedDialogs dialogs;
    ProgramRun run{home.home(), {}, makeCommandHooks};
    int physician = 0, patient = 0, exam = 0;
};

} // namespace diurna::test
