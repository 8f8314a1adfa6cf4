// Every landed window of the office part, as a keyboard user meets it: Tab walks the controls
// in the order they stand on the screen (down the window, and left to right along a row; a box
// of controls is walked whole before the next one), and a window with an OK button has a default
// button, so that Enter takes it.

#include "OfficeWindows.h"
#include "WindowTestMain.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>

using namespace diurna;

namespace {

// The controls Tab stops at, in the order Tab visits them, from the first one of the window. A
// widget that hands its focus on (a tab widget to its tab bar) is no stop of its own: Tab passes
// it by, and counting it would hide the step back up from the last control to the first.
QList<QWidget*> tabWalk(QWidget& window) {
    QList<QWidget*> stops;
    QWidget* w = &window;
    for (int i = 0; i < 1000; ++i) {
        w = w->nextInFocusChain();
        if (w == &window)
            break;
        if (w->window() == &window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
            w->isVisible() && w->isEnabled())
            stops << w;
    }
    return stops;
}

QString named(const QWidget* w) {
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        text = QStringLiteral(" \"") + button->text().remove(QLatin1Char('&')) + QLatin1Char('"');
    return w->metaObject()->className() + QLatin1Char(' ') + w->objectName() + text;
}

// The ancestors of `w` up to and including `window`, `w` first.
QList<QWidget*> lineage(QWidget* w, QWidget* window) {
    QList<QWidget*> line;
    for (; w && w != window; w = w->parentWidget())
        line << w;
    line << window;
    return line;
}

// True when `next` stands before `previous` on the screen, where the two are compared as the
// children of their nearest common container (so that a box is read whole): above it, or to its
// left in the same row.
bool standsBefore(QWidget* previous, QWidget* next, QWidget* window) {
    const QList<QWidget*> a = lineage(previous, window);
    const QList<QWidget*> b = lineage(next, window);
    qsizetype i = a.size() - 1, j = b.size() - 1;
    while (i > 0 && j > 0 && a[i - 1] == b[j - 1])
        --i, --j;
    if (i == 0 || j == 0)
        return false; // one holds the other
    const QRect from = a[i - 1]->geometry();
    const QRect to = b[j - 1]->geometry();
    if (to.bottom() < from.top())
        return true;
    return to.right() < from.left() && to.top() <= from.top();
}

// Steps back up that a window's own design approves.
struct ApprovedStep {
    const char* window;
    const char* from;
    const char* to;
};
// The patient window reads its header and its history page column by column (its own test
// locks that order in): from the foot of one column Tab goes up to the head of the next.
constexpr ApprovedStep kColumnByColumn[] = {
    {"TbetegadatForm", "txtEmail", "txtMagassag"},
    {"TbetegadatForm", "txtAnamnezis", "txtPanasz"},
};

bool approved(const QWidget& window, const QWidget* from, const QWidget* to) {
    return std::any_of(std::begin(kColumnByColumn), std::end(kColumnByColumn),
                       [&](const ApprovedStep& step) {
                           return window.objectName() == QLatin1String(step.window) &&
                                  from->objectName() == QLatin1String(step.from) &&
                                  to->objectName() == QLatin1String(step.to);
                       });
}

// Windows with an OK but, on purpose, no default button.
// TDiagnozis: Enter writes a new line of the opinion text, so it must not take OK.
const QStringList kNoDefaultOnPurpose = {QStringLiteral("TDiagnozis")};

// Where Tab leaves the screen's order on the shown page of `window`. Tab goes round: one step
// back up, from the last control to the first, belongs to it; every other one is a fault.
QStringList outOfOrder(QWidget& window) {
    QStringList backSteps;
    const QList<QWidget*> stops = tabWalk(window);
    for (qsizetype k = 0; k < stops.size() && stops.size() > 1; ++k) {
        QWidget* from = stops[k];
        QWidget* to = stops[(k + 1) % stops.size()];
        if (standsBefore(from, to, &window) && !approved(window, from, to))
            backSteps << window.objectName() + QStringLiteral(": ") + named(from) +
                             QStringLiteral(" -> ") + named(to);
    }
    return backSteps.size() > 1 ? backSteps : QStringList{};
}

QTabWidget* pagesOf(QWidget& window) {
    if (auto* pages = window.findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly))
        return pages;
    return window.findChild<QTabWidget*>();
}

bool isOk(const QPushButton* button) {
    static const QRegularExpression ok(QStringLiteral("^btnOK$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return ok.match(button->objectName()).hasMatch();
}

} // namespace

class KeyboardOrderTest : public QObject {
    Q_OBJECT

  private slots:
    void tabFollowsTheScreenAndEnterTakesTheDefault_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("Eng.msg");
        QTest::newRow("Hungarian") << QStringLiteral("Hun.msg");
        QTest::newRow("Czech") << QStringLiteral("Cze.msg");
    }
    void tabFollowsTheScreenAndEnterTakesTheDefault() {
        QFETCH(QString, language);
        test::OfficeClinic c(language);
        QStringList faults;
        QStringList visited;
        const QStringList missing = test::visitOfficeWindows(c, [&](QWidget& window) {
            visited << window.objectName();
            QTabWidget* pages = pagesOf(window);
            for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
                if (pages)
                    pages->setCurrentIndex(page);
                QCoreApplication::processEvents();
                faults << outOfOrder(window);
            }
            const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
            const bool hasOk = std::any_of(buttons.begin(), buttons.end(), isOk);
            const bool hasDefault = std::any_of(buttons.begin(), buttons.end(),
                                                [](QPushButton* b) { return b->isDefault(); });
            if (qobject_cast<QDialog*>(&window) && hasOk && !hasDefault &&
                !kNoDefaultOnPurpose.contains(window.objectName()))
                faults << window.objectName() + QStringLiteral(": OK but no default button");
        });
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        QVERIFY2(visited.size() >= 14, qPrintable(visited.join(QLatin1Char(' '))));
        faults.removeDuplicates();
        for (const QString& fault : faults)
            qInfo("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

DIURNA_WINDOW_TEST_MAIN(KeyboardOrderTest)
#include "KeyboardOrderTest.moc"
