// Every landed window of the office part, shown in English, Hungarian and Czech: no caption is
// cut, clipped or elided (a translation is often half again as long as the English text).

#include "CaptionFit.h"

#include "OfficeWindows.h"
#include "WindowTestMain.h"
#include "app/gui/TVezpult.h"
#include "frame/ui/PictureButton.h"

#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>

using namespace diurna;

namespace {

// The pages of a window with tabs (the outermost tab widget), or none.
QTabWidget* pagesOf(QWidget& window) {
    if (auto* pages = window.findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly))
        return pages;
    return window.findChild<QTabWidget*>();
}

// The clipped captions of every page of a shown window, with the window's name in front.
QStringList clippedOnEveryPage(QWidget& window) {
    QStringList clipped;
    QTabWidget* pages = pagesOf(window);
    for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
        if (pages)
            pages->setCurrentIndex(page);
        QCoreApplication::processEvents();
        for (const QString& entry : test::clippedCaptions(&window))
            clipped << window.objectName() + QStringLiteral(" > ") + entry;
    }
    // The picture buttons draw their own captions, eliding what does not fit.
    for (PictureButton* button : window.findChildren<PictureButton*>()) {
        QFont font = button->font();
        font.setPixelSize(13);
        font.setBold(true);
        if (QFontMetrics(font).horizontalAdvance(button->text()) > button->width() - 12)
            clipped << window.objectName() + QStringLiteral(" > ") + button->text();
    }
    return clipped;
}

} // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT

  private slots:
    void noCaptionIsCutInAnyLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("Eng.msg");
        QTest::newRow("Hungarian") << QStringLiteral("Hun.msg");
        QTest::newRow("Czech") << QStringLiteral("Cze.msg");
    }
    void noCaptionIsCutInAnyLanguage() {
        QFETCH(QString, language);
        test::OfficeClinic c(language);
        QStringList clipped;
        const QStringList missing = test::visitOfficeWindows(
            c, [&](QWidget& window) { clipped << clippedOnEveryPage(window); });
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        clipped.removeDuplicates();
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // Alt + letter reaches every menu, and every item of a menu, in each language.
    void menusHaveMnemonicsInEveryLanguage_data() { noCaptionIsCutInAnyLanguage_data(); }
    void menusHaveMnemonicsInEveryLanguage() {
        QFETCH(QString, language);
        test::OfficeClinic c(language);
        TVezpult main(*c.session, *c.data, {}, {});
        auto letterOf = [](const QString& text) {
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
        };
        QSet<QChar> titles;
        for (QAction* title : main.menuBar()->actions()) {
            if (title->text().contains(QRegularExpression(QStringLiteral("\\w")))) {
                const QChar key = letterOf(title->text());
                QVERIFY2(!key.isNull() && !titles.contains(key), qPrintable(title->text()));
                titles.insert(key);
            }
            QSet<QChar> items;
            for (QAction* item : title->menu()->actions()) {
                if (item->isSeparator())
                    continue;
                const QChar key = letterOf(item->text());
                QVERIFY2(!key.isNull() && !items.contains(key), qPrintable(item->text()));
                items.insert(key);
            }
        }
    }
};

DIURNA_WINDOW_TEST_MAIN(CaptionFitTest)
#include "CaptionFitTest.moc"
