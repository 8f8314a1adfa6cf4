// The removal dialogs of the three print queues on a real SQLite database with the scripted
// Dialogs: a wrong number keeps the dialog open and the queue whole, a right one removes that
// page, "Delete all" empties the queue (also an empty one), Cancel changes nothing; in English,
// Hungarian and Czech every caption is shown whole.

#include "ExaminationBuilder.h"
#include "ScriptedDialogs.h"
#include "TestSession.h"
#include "WindowTestMain.h"
#include "analysis/PrintQueueStore.h"
#include "database/DayCount.h"
#include "reports/ui/TprintdelDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace diurna;
using namespace diurna::test;

namespace {

struct QueueFixture {
    explicit QueueFixture(const QString& language = QStringLiteral("Eng.msg"))
        : session(makeSession(home, language)) {
        auto opened = TDMVesp::open(home.home(), session->settings.values());
        if (!opened)
            qFatal("%s", qPrintable(opened.error()));
        data = std::move(*opened);
        ExaminationBuilder build(*data);
        const int doctor = build.physician();
        exam = build.examination(doctor, build.patient(doctor), august(20, 9));
        for (int i = 0; i < 3; ++i) {
            const double from = toDayCount(august(20, 9 + i));
            appendQueuedPage(*data, HistogramPage{exam, from, from + 0.25, AnalysisPeriod::All,
                                                  HistogramQuantity::Sys});
            appendQueuedPage(*data, CurvePage{exam, from, from + 0.25, AnalysisPeriod::All, {}});
        }
    }

    std::vector<double> histogramStarts() const {
        std::vector<double> starts;
        for (const HistogramPage& page : loadPrintQueues(*data).histograms)
            starts.push_back(page.from);
        return starts;
    }

    TestHome home;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDMVesp> data;
    int exam = 0;
};

template <class T> T* child(QWidget* window, const char* name) {
    auto* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// Runs the steps one after the other, each once the dialog is the active modal window again.
void whenModal(QWidget* window, std::vector<std::function<void()>> steps) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto remaining = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    QObject::connect(timer, &QTimer::timeout, [timer, window, remaining] {
        if (QApplication::activeModalWidget() != window)
            return;
        const auto step = remaining->front();
        remaining->erase(remaining->begin());
        if (remaining->empty()) {
            timer->stop();
            timer->deleteLater();
        }
        step();
    });
    timer->start();
}

void type(QWidget* dialog, const QString& text) {
    auto* field = child<QLineEdit>(dialog, "txtNumber");
    field->clear();
    QTest::keyClicks(field, text);
}

} // namespace

class RemovalDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void aWrongNumberKeepsTheDialogAndTheQueue() {
        QueueFixture f;
        ScriptedDialogs dialogs;
        const std::vector<double> before = f.histogramStarts();
        TprintdelDialog dialog(*f.session, *f.data, PrintQueueKind::Histogram);
        QCOMPARE(dialog.objectName(), QStringLiteral("TprintdelHG"));
        std::vector<std::function<void()>> steps;
        for (const char* wrong : {"abc", "0", "4", ""}) {
            steps.push_back([&dialog, wrong] {
                type(&dialog, QLatin1String(wrong));
                QTest::keyClick(&dialog, Qt::Key_Return);
            });
        }
        // The field takes three characters at most: "1234" is 123, no queued page either.
        steps.push_back([&dialog] {
            type(&dialog, QStringLiteral("1234"));
            QCOMPARE(child<QLineEdit>(&dialog, "txtNumber")->text(), QStringLiteral("123"));
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        whenModal(&dialog, std::move(steps));
        QCOMPARE(dialog.showModal(), int(QDialog::Rejected));
        // "abc" is typed whole; the dialog does not rely on the field to refuse it.
        QCOMPARE(dialogs.messageTexts(),
                 QStringList(4, QStringLiteral("Invalid histogram number!")));
        QVERIFY(f.histogramStarts() == before);
    }

    void aRightNumberRemovesThatPageAndDeleteAllTheRest() {
        QueueFixture f;
        ScriptedDialogs dialogs;
        const std::vector<double> before = f.histogramStarts();
        TprintdelDialog dialog(*f.session, *f.data, PrintQueueKind::Histogram);
        whenModal(&dialog, {[&dialog] {
            QCOMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(child<QLineEdit>(&dialog, "txtNumber")));
            type(&dialog, QStringLiteral("2"));
            QTest::keyClick(&dialog, Qt::Key_Return);
        }});
        QCOMPARE(dialog.showModal(), int(QDialog::Accepted));
        QVERIFY(dialogs.messageTexts().isEmpty());
        QVERIFY((f.histogramStarts() == std::vector<double>{before[0], before[2]}));
        QCOMPARE(loadPrintQueues(*f.data).curves.size(), size_t(3)); // another queue

        // Shown again: the box and the field start empty; "Delete all" empties the queue, and
        // once more on the empty queue is no error.
        for (int round = 0; round < 2; ++round) {
            whenModal(&dialog, {[&dialog] {
                QVERIFY(!child<QCheckBox>(&dialog, "cbAll")->isChecked());
                QVERIFY(child<QLineEdit>(&dialog, "txtNumber")->text().isEmpty());
                child<QCheckBox>(&dialog, "cbAll")->setChecked(true);
                child<QPushButton>(&dialog, "btnOk")->click();
            }});
            QCOMPARE(dialog.showModal(), int(QDialog::Accepted));
            QVERIFY(f.histogramStarts().empty());
        }
        QVERIFY(dialogs.messageTexts().isEmpty());
    }

    void curvePagesHaveTheirOwnMessageAndCancelChangesNothing() {
        QueueFixture f;
        ScriptedDialogs dialogs;
        TprintdelDialog dialog(*f.session, *f.data, PrintQueueKind::Curve);
        QCOMPARE(dialog.objectName(), QStringLiteral("TprintdelVG"));
        whenModal(&dialog, {[&dialog] {
                                type(&dialog, QStringLiteral("9"));
                                QTest::keyClick(&dialog, Qt::Key_Return);
                            },
                            [&dialog] {
                                type(&dialog, QStringLiteral("1"));
                                child<QPushButton>(&dialog, "btnCancel")->click();
                            }});
        QCOMPARE(dialog.showModal(), int(QDialog::Rejected));
        QCOMPARE(dialogs.messageTexts(), QStringList{QStringLiteral("Invalid page number!")});
        QCOMPARE(loadPrintQueues(*f.data).curves.size(), size_t(3));
    }

    void captionsFitInEveryLanguage() {
        for (const QString& language :
             {QStringLiteral("Eng.msg"), QStringLiteral("Hun.msg"), QStringLiteral("Cze.msg")}) {
            QueueFixture f(language);
            for (PrintQueueKind kind :
                 {PrintQueueKind::Curve, PrintQueueKind::Correlation, PrintQueueKind::Histogram}) {
                TprintdelDialog dialog(*f.session, *f.data, kind);
                dialog.show();
                QVERIFY(QTest::qWaitForWindowExposed(&dialog));
                QCOMPARE(dialog.windowTitle(), f.session->texts.message(9));
                for (QWidget* w : dialog.findChildren<QWidget*>()) {
                    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))
                        QVERIFY2(w->width() >= w->minimumSizeHint().width(),
                                 qPrintable(language + QLatin1Char(' ') + w->objectName()));
                }
                // The number label's mnemonic reaches the field.
                auto* label = dialog.findChild<QLabel*>();
                QVERIFY(label && label->text().contains(QLatin1Char('&')));
                QCOMPARE(label->buddy(), child<QLineEdit>(&dialog, "txtNumber"));
                const int gap =
                    child<QLineEdit>(&dialog, "txtNumber")->x() - label->geometry().right() - 1;
                QCOMPARE(gap, 5);
                dialog.hide();
            }
        }
    }
};

DIURNA_WINDOW_TEST_MAIN(RemovalDialogTest)
#include "RemovalDialogTest.moc"
