// The import window of older data, driven as a user would: the folder chosen, Import, the bars,
// Cancel while a physician is copied, the messages and the end of the program, in English and
// in Hungarian.

#include "LegacyFixture.h"
#include "ScriptedDialogs.h"
#include "TestSession.h"
#include "WindowTestMain.h"
#include "exchange/legacy/LegacyDatabaseFile.h"
#include "exchange/legacy/LegacySource.h"
#include "exchange/ui/TfrmImport.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace diurna;
using namespace diurna::test;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// A source that holds the copy inside its first physician until the test lets it go.
class GatedSource : public LegacySource {
  public:
    explicit GatedSource(std::unique_ptr<LegacySource> inner) : inner_(std::move(inner)) {}
    QString describe() const override { return inner_->describe(); }
    int count(const char* table) override { return inner_->count(table); }
    std::vector<SourceRow> rows(const char* table) override { return inner_->rows(table); }
    std::vector<SourceRow> rowsWhere(const char* table, const char* column, int key) override {
        if (qstrcmp(table, "Beteg") == 0 && !entered.exchange(true)) {
            std::unique_lock lock(mutex_);
            // The deadline only keeps a failing test from hanging; the test lets it go at once.
            opened_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
        }
        return inner_->rowsWhere(table, column, key);
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        opened_.notify_all();
    }
    std::atomic<bool> entered{false};

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool released_ = false;
    std::unique_ptr<LegacySource> inner_;
};

int highest(const QSignalSpy& spy) {
    int value = 0;
    for (const QList<QVariant>& call : spy)
        value = std::max(value, call.at(0).toInt());
    return value;
}

} // namespace

class LegacyImportWindowTest : public QObject {
    Q_OBJECT

  private:
    template <class T> T* child(QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    }

  private slots:
    void aFolderOfTablesIsImportedWithBothBarsAndTheProgramEnds() {
        TestHome home;
        auto session = makeSession(home);
        auto db = TDMVesp::open(home.home(), session->settings.values());
        QVERIFY(db);
        QTemporaryDir files;
        LegacySourceBuilder builder;
        builder.addPlainPhysician(s("Első"), 150);
        builder.addPlainPhysician(s("Második"), 150);
        const QString folder = files.filePath(s("old"));
        builder.writeParadox(folder);
        ScriptedDialogs dialogs;
        dialogs.folderAnswers = {folder};

        TfrmImport window(*session, **db);
        window.show();
        auto* import = child<QPushButton>(window, "btnImportParadox");
        QVERIFY(!import->isEnabled());
        QVERIFY(!child<QGroupBox>(window, "grpAccess")->isEnabled());
        QTest::mouseClick(child<QPushButton>(window, "btnBrowseParadox"), Qt::LeftButton);
        QVERIFY(import->isEnabled());
        QCOMPARE(child<QLineEdit>(window, "txtParadox")->text(), QDir::toNativeSeparators(folder));
        QCOMPARE(child<QLineEdit>(window, "txtTarget")->text(),
                 QDir::toNativeSeparators((*db)->location().sqliteFile));

        QSignalSpy physicians(child<QProgressBar>(window, "pbPhysicians"),
                              &QProgressBar::valueChanged);
        QSignalSpy patients(child<QProgressBar>(window, "pbPatients"), &QProgressBar::valueChanged);
        QSignalSpy finished(&window, &QDialog::finished);
        QTest::mouseClick(import, Qt::LeftButton);
        QVERIFY(finished.wait(60000));

        QCOMPARE(highest(physicians), 2);
        QCOMPARE(highest(patients), 300);
        QCOMPARE(child<QProgressBar>(window, "pbPatients")->maximum(), 300);
        QCOMPARE(dialogs.messageTexts(),
                 (QStringList{s("The import has finished."),
                              s("The program will now close. Please start it again.")}));
        QVERIFY(window.programMustEnd());
        QCOMPARE((*db)->count(u"VizsOrv"), 2);
        QCOMPARE((*db)->count(u"Beteg"), 300);
    }

    void aFolderWithoutTheTablesShows537AndChangesNothing_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("says");
        QTest::newRow("English") << s("Eng.msg")
                                 << s("The selected folder does not contain the required data "
                                      "files, or they cannot be opened.");
        QTest::newRow("Hungarian") << s("Hun.msg")
                                   << s("A kiválasztott mappában nincsenek meg a szükséges "
                                        "adatfájlok, vagy nem nyithatók meg.");
        QTest::newRow("Czech") << s("Cze.msg")
                               << s("Vybraná složka neobsahuje potřebné datové soubory nebo je "
                                    "nelze otevřít.");
    }
    void aFolderWithoutTheTablesShows537AndChangesNothing() {
        QFETCH(QString, language);
        QFETCH(QString, says);
        TestHome home;
        auto session = makeSession(home, language);
        auto db = TDMVesp::open(home.home(), session->settings.values());
        QVERIFY(db);
        QTemporaryDir empty;
        ScriptedDialogs dialogs;
        dialogs.folderAnswers = {empty.path()};
        TfrmImport window(*session, **db);
        window.show();
        QTest::mouseClick(child<QPushButton>(window, "btnBrowseParadox"), Qt::LeftButton);
        QCOMPARE(dialogs.messageTexts(), QStringList{says});
        QVERIFY(!child<QPushButton>(window, "btnImportParadox")->isEnabled());
        QVERIFY(!window.programMustEnd());
        QCOMPARE(window.windowTitle(), session->text(530, "Import of older data"));
        QCOMPARE((*db)->count(u"VizsOrv"), 0);
    }

    void cancelDuringAPhysicianFinishesThatPhysicianAndShows536() {
        TestHome home;
        auto session = makeSession(home);
        auto db = TDMVesp::open(home.home(), session->settings.values());
        QVERIFY(db);
        LegacySourceBuilder builder;
        builder.addPlainPhysician(s("Első"), 20);
        builder.addPlainPhysician(s("Második"), 20);
        auto opened = openLegacyDatabaseFile(builder.sqliteFile(), LegacyFileKind::Any,
                                             (*db)->location().sqliteFile);
        QVERIFY(opened);
        auto gated = std::make_unique<GatedSource>(std::move(*opened));
        GatedSource& gate = *gated;
        ScriptedDialogs dialogs;
        TfrmImport window(*session, **db);
        window.show();
        child<QRadioButton>(window, "rbAccess")->click();
        QVERIFY(child<QGroupBox>(window, "grpAccess")->isEnabled());
        window.useSource(TfrmImport::Group::Database, std::move(gated));
        QSignalSpy finished(&window, &QDialog::finished);
        QTest::mouseClick(child<QPushButton>(window, "btnImportAccess"), Qt::LeftButton);
        QTRY_VERIFY(gate.entered);
        auto* cancel = child<QPushButton>(window, "btnCancel");
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Esc asks the same and the window stays until the physician is whole.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        gate.release();
        QVERIFY(finished.wait(30000));
        QCOMPARE(dialogs.messageTexts(),
                 (QStringList{s("The import was cancelled."),
                              s("The program will now close. Please start it again.")}));
        QVERIFY(window.programMustEnd());
        QCOMPARE((*db)->count(u"VizsOrv"), 1);
        QCOMPARE((*db)->count(u"Beteg"), 20);
    }

    void aFileThatIsNoDatabaseSaysWhyAndKeepsImportOff() {
        TestHome home;
        auto session = makeSession(home);
        auto db = TDMVesp::open(home.home(), session->settings.values());
        QVERIFY(db);
        QTemporaryDir files;
        const QString text = files.filePath(s("notes.mdb"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not tables");
        file.close();
        ScriptedDialogs dialogs;
        dialogs.fileAnswers = {text};
        TfrmImport window(*session, **db);
        window.show();
        child<QRadioButton>(window, "rbAccess")->click();
        QTest::mouseClick(child<QPushButton>(window, "btnBrowseAccess"), Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messageTexts().front().contains(
            s("is neither a database of this program nor an Access database")));
        QVERIFY(!child<QPushButton>(window, "btnImportAccess")->isEnabled());
        // Cancel before an import just closes; the program goes on.
        QTest::mouseClick(child<QPushButton>(window, "btnCancel"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QVERIFY(!window.programMustEnd());
    }
};

DIURNA_WINDOW_TEST_MAIN(LegacyImportWindowTest)
#include "LegacyImportWindowTest.moc"
