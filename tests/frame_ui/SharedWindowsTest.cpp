// The shared small windows: the message dialog, the identity window and the splash.

#include "ScriptedDialogs.h"
#include "TestSession.h"
#include "WindowTestMain.h"
#include "frame/BuildConstants.h"
#include "frame/ui/IdentityWindow.h"
#include "frame/ui/MessageDialog.h"
#include "frame/ui/SplashWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/inotify.h>
#include <unistd.h>

using namespace diurna;

namespace {

// Line widths are measured with this 13-pixel Arial so that the expected dialog width below is
// computed from the same metrics as the message lines.
QFont messageFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    return font;
}

// Counts how often a file of a folder is put in place by a rename (each atomic write of it).
class ReplacementCounter {
  public:
    // Opens a non-blocking inotify descriptor and watches the folder only for IN_MOVED_TO, so a
    // file counts when it is renamed into the folder, and writing it in place does not.
    explicit ReplacementCounter(const QString& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_TO);
    }
    // Copying is deleted so that exactly one object owns the descriptor and closes it once.
    ~ReplacementCounter() { ::close(fd_); }
    ReplacementCounter(const ReplacementCounter&) = delete;
    ReplacementCounter& operator=(const ReplacementCounter&) = delete;

    // Reads events until the non-blocking read returns nothing more, adds each event's file name
    // to seen_, and then counts how many times the given name appears. seen_ is never cleared, so
    // the result covers every rename since construction, not just those since the previous call.
    int count(const char* name) {
        // The buffer is aligned for inotify_event so that the first record can be read in place
        // through reinterpret_cast.
        alignas(inotify_event) char buffer[8192];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0)
                    seen_ << QString::fromLocal8Bit(event->name);
                // Each record is the fixed header followed by len bytes of null-padded name, so
                // this step lands on the next record's header.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return static_cast<int>(seen_.count(QLatin1String(name)));
    }

  private:
    // Descriptor from inotify_init1; closed in the destructor.
    int fd_;
    // Names of every file moved into the folder, one entry per event, duplicates kept.
    QStringList seen_;
};

// Runs `steps` once the modal window's own event loop is running.
void whenShown(std::function<void()> steps) {
    // A zero timer only fires once control is back in an event loop. The caller queues the steps
    // and then calls ask() or open(), so the steps run inside that modal loop, while the window is
    // up.
    QTimer::singleShot(0, std::move(steps));
}

} // namespace

// Qt Test runs each private slot as a test. A slot named X_data supplies the rows that X reads
// with QFETCH.
class SharedWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    // The rows have one, two and four lines, and in the multi-line rows the widest line is not the
    // first. That checks that the width follows the widest line, not the first one.
    void messageDialogSizeForNLines_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one") << QStringList{QStringLiteral("Delete the examination?")};
        QTest::newRow("two") << QStringList{QStringLiteral("A"),
                                            QStringLiteral("A much longer second line here")};
        QTest::newRow("four") << QStringList{QStringLiteral("1"), QStringLiteral("2"),
                                             QStringLiteral("3"), QStringLiteral("4 is widest!")};
    }
    // Rebuilds the expected geometry from the line count n and the pixel width of the widest line.
    // Each line label sits at (64, 8 + 17·i), so the third line (i = 2) sits at y = 42. The No
    // button's top-left is x = 88, 40 pixels above the bottom edge.
    void messageDialogSizeForNLines() {
        QFETCH(QStringList, lines);
        test::TestHome home;
        auto session = test::makeSession(home);
        MessageDialog dialog(session.get(), lines, MessageKind::Question,
                             DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
        const QFontMetrics metrics(messageFont());
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const int n = static_cast<int>(lines.size());
        // For four lines: 17·3 + 57 + 60 = 168. For one line: 117.
        QCOMPARE(dialog.height(), 17 * (n - 1) + 57 + 60);
        // The width is never below 168 + 75 + 8 = 251, so any line narrower than 123 pixels gives
        // a 251-pixel dialog.
        QCOMPARE(dialog.width(), std::max(widest + 128, 168 + 75 + 8));
        for (int i = 0; i < n; ++i) {
            auto* label = dialog.findChild<QLabel*>(QStringLiteral("line%1").arg(i));
            QVERIFY(label);
            QCOMPARE(label->pos(), QPoint(64, 8 + 17 * i));
        }
        auto* no = dialog.findChild<QPushButton*>(QStringLiteral("button%1").arg(DialogButton::No));
        QVERIFY(no);
        QCOMPARE(no->geometry().topLeft(), QPoint(88, dialog.height() - 40));
        QCOMPARE(no->text(), session->texts.message(8));
        QCOMPARE(dialog.windowTitle(), session->texts.message(163));
    }

    // Each case pairs a button set with a press, either a button flag or 0 for Escape, and the
    // result that ask() must return. Escape gives Cancel when Cancel is offered, No for Yes/No,
    // and Ok for Ok alone.
    void messageDialogAnswers() {
        struct Case {
            int buttons;
            int press; // 0: Escape
            int expected;
        };
        const Case cases[] = {
            {DialogButton::Yes | DialogButton::No, DialogButton::Yes, DialogResult::Yes},
            {DialogButton::Yes | DialogButton::No, DialogButton::No, DialogResult::No},
            {DialogButton::Yes | DialogButton::No | DialogButton::Cancel, DialogButton::Cancel,
             DialogResult::Cancel},
            {DialogButton::Yes | DialogButton::No | DialogButton::Cancel, 0, DialogResult::Cancel},
            {DialogButton::Yes | DialogButton::No, 0, DialogResult::No},
            {DialogButton::Ok, 0, DialogResult::Ok},
        };
        // A fresh dialog for each case. The press is queued before ask() so that it happens inside
        // ask()'s own loop.
        for (const Case& c : cases) {
            MessageDialog dialog(nullptr, {QStringLiteral("Sure?")}, MessageKind::Question,
                                 c.buttons);
            // The lambda captures dialog and c by reference. This is fine because ask() on the
            // next line does not return until the lambda has run.
            whenShown([&] {
                if (c.press == 0)
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                else
                    dialog.findChild<QPushButton*>(QStringLiteral("button%1").arg(c.press))
                        ->click();
            });
            QCOMPARE(dialog.ask(), c.expected);
        }
    }

    // The exception is thrown from a timer callback inside the event loop. The test expects the
    // application object from DIURNA_WINDOW_TEST_MAIN to turn it into exactly one Error message
    // carrying the exception's text. QTRY_COMPARE keeps the loop running until the timer fires.
    void anExceptionEscapingAnActionIsOneErrorBox() {
        test::ScriptedDialogs dialogs;
        QTimer::singleShot(0, [] { throw std::runtime_error("disk I/O error"); });
        QTRY_COMPARE(dialogs.messageTexts(), QStringList{QStringLiteral("disk I/O error")});
        QCOMPARE(dialogs.messages.front().kind, MessageKind::Error);
    }

    // Next is enabled only when all six are filled: name, email, recipient, copy recipient, folder
    // and identification number. Emptying any one of them disables it again, and a single press of
    // Next stores the values.
    void identityEnablingRuleAndNextStoresTheCopyRecipient() {
        test::TestHome home;
        auto session = test::makeSession(home);
        test::ScriptedDialogs dialogs;
        QTemporaryDir folder;
        dialogs.folderAnswers << folder.path();
        IdentityWindow window(*session);
        // Created after the session and the window, so only the renames of the configuration file
        // made while the window is open are counted.
        ReplacementCounter writes(home.path());
        bool checked = false;
        whenShown([&] {
            auto* ok = window.findChild<QPushButton*>(QStringLiteral("ok"));
            auto* next = window.findChild<QPushButton*>(QStringLiteral("next"));
            auto edit = [&](const char* name) {
                return window.findChild<QLineEdit*>(QLatin1String(name));
            };
            QVERIFY(!ok->isVisible());
            QVERIFY(next->isVisible());
            QVERIFY(!next->isEnabled());
            // The name field drops the characters "<", ">" and "!" as they are typed, as the next
            // comparison shows.
            QTest::keyClicks(edit("name"), QStringLiteral("Dr. <Kiss> Anna!"));
            QCOMPARE(edit("name")->text(), QStringLiteral("Dr. Kiss Anna"));
            QTest::keyClicks(edit("email"), QStringLiteral("anna@clinic.example"));
            QTest::keyClicks(edit("emailTo"), QStringLiteral("centre@clinic.example"));
            QVERIFY(!next->isEnabled()); // copy recipient and folder still missing
            QTest::keyClicks(edit("emailCC"), QStringLiteral("copy@clinic.example"));
            QVERIFY(!next->isEnabled()); // folder still missing
            // The folder cannot be typed here. Browse takes the next entry of
            // dialogs.folderAnswers.
            window.findChild<QPushButton*>(QStringLiteral("browse"))->click();
            QVERIFY(!next->isEnabled()); // the identification number is required as well
            QTest::keyClicks(edit("id"), QStringLiteral("42"));
            QVERIFY(next->isEnabled());
            edit("email")->clear();
            QVERIFY(!next->isEnabled());
            QTest::keyClicks(edit("email"), QStringLiteral("anna@clinic.example"));
            QVERIFY(next->isEnabled());
            checked = true;
            next->click();
        });
        // open() blocks in its modal loop until the queued steps press Next.
        QCOMPARE(window.open(IdentityWindow::Purpose::Sending), IdentityWindow::Outcome::Next);
        QVERIFY(checked);
        // The seven keys in one write: the identity lands whole or not at all.
        QCOMPARE(writes.count("Init.dat"), 1);
        const ProgramSettings::Identity& stored = session->settings.values().identity;
        QCOMPARE(stored.emailCC, QStringLiteral("copy@clinic.example"));
        QCOMPARE(stored.emailTo, QStringLiteral("centre@clinic.example"));
        // The chosen folder is stored with a trailing "/" added.
        QCOMPARE(stored.vsfDir, folder.path() + QLatin1Char('/'));
        // Loading the configuration again from the home folder shows that the values reached the
        // file, not only the session's in-memory settings.
        auto reread = Configuration::load(home.home());
        QCOMPARE(reread->text(QStringLiteral("ID"), QStringLiteral("EmailCC")),
                 QStringLiteral("copy@clinic.example"));
        QCOMPARE(reread->text(QStringLiteral("ID"), QStringLiteral("Name")),
                 QStringLiteral("Dr. Kiss Anna"));
    }

    // A stored folder that does not exist is shown as an empty field. With that field empty OK
    // stays disabled, and FirstUse shows only OK, without Next or Cancel.
    void identityFolderThatIsGoneShowsEmptyAndFirstUseOffersOnlyOk() {
        test::TestHome home;
        auto session = test::makeSession(home);
        test::ScriptedDialogs dialogs;
        // All six keys are written before the window is built, so it opens already filled in.
        for (const auto& [key, value] : {std::pair{"Name", "Kiss Anna"},
                                         {"ID", "7"},
                                         {"Email", "a@x.example"},
                                         {"EmailTo", "b@x.example"},
                                         {"EmailCC", "c@x.example"},
                                         {"VSFDir", "/no/such/folder/"}})
            QVERIFY(session->settings.write(QStringLiteral("ID"), QLatin1String(key),
                                            QString::fromUtf8(value)));
        IdentityWindow window(*session);
        whenShown([&] {
            QVERIFY(window.findChild<QPushButton*>(QStringLiteral("ok"))->isVisible());
            QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("next"))->isVisible());
            QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("cancel"))->isVisible());
            QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("vsfDir"))->text(), QString());
            QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("ok"))->isEnabled());
            // reject() ends the modal loop, and open() returns Cancelled.
            window.reject();
        });
        QCOMPARE(window.open(IdentityWindow::Purpose::FirstUse),
                 IdentityWindow::Outcome::Cancelled);
        // Nothing was written by closing it.
        QCOMPARE(session->settings.values().identity.vsfDir, QStringLiteral("/no/such/folder/"));
    }

    // One rule at start-up, on opening and while typing: each of the six fields alone empty
    // asks for the window at start-up, keeps OK off, and carries the "*" mark; typing it in
    // enables OK.
    void identityEachRequiredFieldAloneEmpty_data() {
        // Each row pairs a field widget's object name with its key in the ID section.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        for (const auto& [field, key] : {std::pair{"name", "Name"},
                                         {"id", "ID"},
                                         {"email", "Email"},
                                         {"emailTo", "EmailTo"},
                                         {"emailCC", "EmailCC"},
                                         {"vsfDir", "VSFDir"}})
            QTest::newRow(field) << QString::fromLatin1(field) << QString::fromLatin1(key);
    }
    // Writes all six keys but leaves the row's own key empty. The identity must count as
    // incomplete, OK must be visible but disabled, and there must be exactly six captions, all
    // marked. Once the missing value is entered, pressing OK must leave the stored identity
    // complete.
    void identityEachRequiredFieldAloneEmpty() {
        QFETCH(QString, field);
        QFETCH(QString, key);
        test::TestHome home;
        auto session = test::makeSession(home);
        test::ScriptedDialogs dialogs;
        QTemporaryDir folder;
        dialogs.folderAnswers << folder.path();
        const std::pair<const char*, QString> values[] = {
            {"Name", QStringLiteral("Kiss Anna")},      {"ID", QStringLiteral("7")},
            {"Email", QStringLiteral("a@x.example")},   {"EmailTo", QStringLiteral("b@x.example")},
            {"EmailCC", QStringLiteral("c@x.example")}, {"VSFDir", folder.path() + '/'}};
        // The row's key gets an empty string, and every other key gets its value.
        for (const auto& [name, value] : values)
            QVERIFY(session->settings.write(QStringLiteral("ID"), QLatin1String(name),
                                            key == QLatin1String(name) ? QString() : value));
        // At start-up.
        QVERIFY(identityIncomplete(session->settings.values().identity));
        IdentityWindow window(*session);
        bool checked = false;
        whenShown([&] {
            auto* ok = window.findChild<QPushButton*>(QStringLiteral("ok"));
            QVERIFY(ok->isVisible());
            QVERIFY(!ok->isEnabled()); // on opening
            // Captions are found by an object name ending in "Caption". Every one of them must
            // carry the " *" mark, not only the caption of the empty field.
            for (auto* caption : window.findChildren<QLabel*>(QRegularExpression("Caption$")))
                QVERIFY2(caption->text().endsWith(QStringLiteral(" *")),
                         qPrintable(caption->text()));
            QCOMPARE(window.findChildren<QLabel*>(QRegularExpression("Caption$")).size(), 6);
            if (field == QLatin1String("vsfDir"))
                window.findChild<QPushButton*>(QStringLiteral("browse"))->click();
            else
                QTest::keyClicks(window.findChild<QLineEdit*>(field), QStringLiteral("x1"));
            QVERIFY(ok->isEnabled()); // while typing
            checked = true;
            ok->click();
        });
        QCOMPARE(window.open(IdentityWindow::Purpose::FirstUse), IdentityWindow::Outcome::Ok);
        QVERIFY(checked);
        QVERIFY(!identityIncomplete(session->settings.values().identity));
    }

    void splashShowsVersionAndDateRightAligned_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("date");
        // The release date has three dot-separated parts. The English row expects them reversed,
        // so "X.Y.Z" becomes "Z.Y.X", while the Hungarian row expects the date as stored.
        const QString release = versionInfo().releaseDate;
        const QStringList parts = release.split(QLatin1Char('.'));
        QTest::newRow("Hungarian") << QStringLiteral("Hun.msg") << release;
        QTest::newRow("English") << QStringLiteral("Eng.msg")
                                 << parts[2] + QLatin1Char('.') + parts[1] + QLatin1Char('.') +
                                        parts[0];
    }
    // The splash is 500×375. Both labels share one right edge, the version label at y = 29 and the
    // date label at y = 54. Start-up mode hides the close control, and About mode shows it and
    // hides the gauge.
    void splashShowsVersionAndDateRightAligned() {
        QFETCH(QString, language);
        QFETCH(QString, date);
        test::TestHome home;
        auto session = test::makeSession(home, language);
        SplashWindow splash(*session, SplashWindow::Mode::StartUp);
        QCOMPARE(splash.size(), QSize(500, 375));
        auto* version = splash.findChild<QLabel*>(QStringLiteral("version"));
        auto* released = splash.findChild<QLabel*>(QStringLiteral("releaseDate"));
        QCOMPARE(version->text(), session->texts.message(171) + QLatin1Char(' ') +
                                      versionInfo().fileVersion + QLatin1Char(' ') +
                                      versionInfo().internalName);
        QCOMPARE(released->text(), session->texts.message(172) + QLatin1Char(' ') + date);
        // QRect::right() is left + width − 1, so adding 1 gives the edge as 480, 20 pixels inside
        // the 500-pixel width.
        QCOMPARE(version->geometry().right() + 1, 480);
        QCOMPARE(released->geometry().right(), version->geometry().right());
        QCOMPARE(version->y(), 29);
        QCOMPARE(released->y(), 54);
        QVERIFY(splash.findChild<QWidget*>(QStringLiteral("close"))->isHidden());
        SplashWindow about(*session, SplashWindow::Mode::About);
        QVERIFY(!about.findChild<QWidget*>(QStringLiteral("close"))->isHidden());
        QVERIFY(about.findChild<QWidget*>(QStringLiteral("gauge"))->isHidden());
    }
};

// Expands to main(): offscreen platform, a private runtime directory, the guarded application,
// then QTest::qExec on this class.
DIURNA_WINDOW_TEST_MAIN(SharedWindowsTest)
#include "SharedWindowsTest.moc"
