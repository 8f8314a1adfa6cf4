// Save and Save and Send from the viewer's hooks, the compose window and the own mailer window,
// with a real SMTP server on this machine and stand-ins for the desktop's mail programs.

#include "ExaminationFixture.h"
#include "LocalSmtpServer.h"
#include "ScriptedDialogs.h"
#include "TestSession.h"
#include "database/DataModule.h"
#include "exchange/StandardReport.h"
#include "exchange/ui/ExaminationSaving.h"
#include "exchange/ui/TfrmOutlook.h"
#include "exchange/ui/TfrmReg.h"
#include "frame/ui/GuardedApplication.h"
#include "frame/ui/IdentityWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using namespace diurna;
using namespace diurna::test;

namespace {

const QString kUser = QStringLiteral("rendelo7");
const QString kPassword = QStringLiteral("Sz1gor%u-Titok_7319");
constexpr int kSendingMs = 30000;

QString s(const char* text) {
    return QString::fromUtf8(text);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `steps` once `window` is the modal window whose event loop runs.
void whenModal(QWidget* window, std::function<void()> steps) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, window, steps] {
        if (QApplication::activeModalWidget() != window)
            return;
        timer->stop();
        timer->deleteLater();
        steps();
    });
    timer->start();
}

template <class T> T* child(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

void click(QWidget* window, const char* name) {
    child<QPushButton>(window, name)->click();
}

// Scripted dialogs that can act while a message is up (as a user could elsewhere meanwhile).
class HookedDialogs : public ScriptedDialogs {
  public:
    std::function<void(const QStringList&)> onMessage;
    int message(const QStringList& lines, MessageKind kind, int buttons) override {
        const int answer = ScriptedDialogs::message(lines, kind, buttons);
        if (onMessage)
            onMessage(lines);
        return answer;
    }
    QStringList allLines() const {
        QStringList all;
        for (const Message& m : messages)
            all << m.lines;
        return all;
    }
};

// Stand-ins for the desktop's mail programs in a folder that is the whole PATH while it lives.
class FakeMailPrograms {
  public:
    FakeMailPrograms() : path_(qgetenv("PATH")) { qputenv("PATH", dir_.path().toUtf8()); }
    ~FakeMailPrograms() { qputenv("PATH", path_); }
    // A program that writes its arguments, one a line, to <name>.args and exits with `code`.
    void install(const QString& name, int exitCode) {
        QFile script(dir_.filePath(name));
        script.open(QIODevice::WriteOnly);
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done "
                                    "> '%1.args'\nexit %2\n")
                         .arg(dir_.filePath(name))
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    QStringList arguments(const QString& name) const {
        return QString::fromUtf8(readFile(dir_.filePath(name + s(".args"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

  private:
    QTemporaryDir dir_;
    QByteArray path_;
};

struct MailFixture {
    explicit MailFixture(const QString& language = s("Eng.msg"))
        : session(makeSession(home, language)) {
        auto opened = TDMVesp::open(home.home(), session->settings.values());
        if (!opened)
            qFatal("%s", qPrintable(opened.error()));
        db = std::move(*opened);
        built = buildExamination(*db);
        set("ID", "Name", s("Dr. Kovács Ödön"));
        set("ID", "ID", s("17"));
        set("ID", "Email", s("kovacs@rendelo.example"));
        set("ID", "EmailTo", s("kozpont@korhaz.example"));
        set("ID", "EmailCC", s("archiv@rendelo.example"));
        set("ID", "VSFDir", exchangeFolder.path() + s("/"));
        set("EMAIL", "Email", s("2"));
        set("EMAIL", "SMTP", s("127.0.0.1"));
        set("EMAIL", "SMTPId", kUser);
        set("EMAIL", "SMTPPass", kPassword);
        set("EMAIL", "SMTPCAFile", certificates.caFile());
        identity = std::make_unique<IdentityWindow>(*session);
        saving = std::make_unique<ExaminationSaving>(*session, *db, *identity,
                                                     standardReportWriter(*session, *db));
    }
    void set(const char* section, const char* key, const QString& value) {
        if (!session->settings.write(QLatin1String(section), QLatin1String(key), value))
            qFatal("cannot write %s", key);
    }
    void useServer(const LocalSmtpServer& server) {
        QVERIFY2(server.port() != 0, qPrintable(server.error()));
        set("EMAIL", "SMTPPort", QString::number(server.port()));
    }
    ExaminationToSave exam(const QString& patient = s("Szőke Árpád")) const {
        return {built.vizsAz, s("Kovács Ödön"), patient};
    }
    TfrmReg* mailer() { return &saving->dispatch().mailerWindow(); }
    TfrmOutlook* outlook() { return &saving->dispatch().outlookWindow(); }
    QStringList saved() const { return QDir(exchangeFolder.path()).entryList(QDir::Files); }

    ThrowAwayCertificates certificates;
    TestHome home;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDMVesp> db;
    BuiltExamination built;
    QTemporaryDir exchangeFolder;
    std::unique_ptr<IdentityWindow> identity;
    std::unique_ptr<ExaminationSaving> saving;
};

bool captionFits(QWidget* w) {
    return w->width() >= w->minimumSizeHint().width();
}

QString plain(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

} // namespace

class MailWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void saveAndSendThroughTheOwnMailerDeliversOneLetter() {
        MailFixture f;
        LocalSmtpServer server(f.certificates, {LocalSmtpServer::Mode::StartTls, kUser, kPassword});
        f.useServer(server);
        HookedDialogs dialogs;
        bool checked = false;
        whenModal(f.mailer(), [&] {
            QWidget* w = f.mailer();
            QCOMPARE(child<QLineEdit>(w, "txtAddress")->text(), s("kozpont@korhaz.example"));
            QCOMPARE(child<QLineEdit>(w, "txtCC")->text(), s("archiv@rendelo.example"));
            QCOMPARE(child<QLineEdit>(w, "txtNev")->text(), s("Dr. Kovács Ödön"));
            QCOMPARE(child<QLineEdit>(w, "txtSubject")->text(),
                     s("ABPM examination <kozpont@korhaz.example>-Szőke Árpád-Test <%1>")
                         .arg(f.built.vizsNev));
            QCOMPARE(child<QListWidget>(w, "lbAtt")->count(), 2);
            QVERIFY(child<QPlainTextEdit>(w, "mMessage")->toPlainText().contains(s("Colleague")));
            QVERIFY(!child<QLineEdit>(w, "txtAz")->isVisible());
            QVERIFY(!child<QLineEdit>(w, "txtSMTP")->isVisible());
            checked = true;
            click(w, "btnConnect");
        });
        f.saving->saveExamination(f.exam(), SendMode::SaveAndSend);
        QVERIFY(checked);
        QVERIFY(!f.mailer()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(dialogs.allLines().contains(s("The connection to the mail "
                                                               "server has been closed.")),
                                 kSendingMs);
        QCOMPARE(dialogs.waitTexts, QStringList{s("Please wait...")});
        const QStringList texts = dialogs.messageTexts();
        QCOMPARE(texts.size(), 3);
        QVERIFY(texts[0].startsWith(s("Files saved: ") + f.exchangeFolder.path()));
        QCOMPARE(texts[1], s("Connected to the mail server. Click OK to send the e-mail."));
        QCOMPARE(dialogs.messages[2].lines,
                 (QStringList{s("The e-mail has been sent."),
                              s("The connection to the mail server has been closed.")}));
        QVERIFY(!f.mailer()->mailer().busy());

        const auto mails = server.received();
        QCOMPARE(mails.size(), size_t(1));
        QCOMPARE(mails[0].login, kUser);
        QVERIFY(mails[0].tls);
        QCOMPARE(mails[0].from, s("kovacs@rendelo.example"));
        QCOMPARE(mails[0].to,
                 (QStringList{s("kozpont@korhaz.example"), s("archiv@rendelo.example")}));
        const ParsedMail parsed = parseMail(mails[0].raw);
        QCOMPARE(parsed.to, s("kozpont@korhaz.example"));
        QCOMPARE(parsed.cc, s("archiv@rendelo.example"));
        QCOMPARE(parsed.subject,
                 s("ABPM examination <kozpont@korhaz.example>-Szőke Árpád-Test <%1>")
                     .arg(f.built.vizsNev));
        QCOMPARE(parsed.attachments.size(), size_t(2));
        const QStringList files = f.saved();
        QCOMPARE(files.size(), 2);
        for (const auto& attachment : parsed.attachments) {
            QVERIFY(files.contains(attachment.filename));
            QCOMPARE(attachment.content, readFile(f.exchangeFolder.filePath(attachment.filename)));
        }
        QVERIFY(parsed.attachments[0].filename.endsWith(s(".vsc")));
        QVERIFY(!dialogs.allLines().join(QLatin1Char(' ')).contains(kPassword));
    }

    void anEmptyRecipientAsksForTheSenderDataWithNextThenSends() {
        MailFixture f;
        LocalSmtpServer server(f.certificates, {LocalSmtpServer::Mode::StartTls, kUser, kPassword});
        f.useServer(server);
        f.set("ID", "EmailTo", QString());
        HookedDialogs dialogs;
        int identityShown = 0;
        whenModal(f.identity.get(), [&] {
            ++identityShown;
            QWidget* w = f.identity.get();
            QVERIFY(child<QPushButton>(w, "next")->isVisible());
            QVERIFY(!child<QPushButton>(w, "ok")->isVisible());
            QVERIFY(f.saved().isEmpty());
            QTest::keyClicks(child<QLineEdit>(w, "emailTo"), s("uj@korhaz.example"));
            whenModal(f.mailer(), [&] {
                QCOMPARE(child<QLineEdit>(f.mailer(), "txtAddress")->text(),
                         s("uj@korhaz.example"));
                click(f.mailer(), "btnConnect");
            });
            click(w, "next");
        });
        f.saving->saveExamination(f.exam(), SendMode::SaveAndSend);
        QCOMPARE(identityShown, 1);
        QCOMPARE(f.session->settings.values().identity.emailTo, s("uj@korhaz.example"));
        QCOMPARE(f.saved().size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(server.received().size(), size_t(1), kSendingMs);
        QCOMPARE(server.received()[0].to,
                 (QStringList{s("uj@korhaz.example"), s("archiv@rendelo.example")}));

        // Cancel in the identity window: nothing is written or sent.
        f.set("ID", "EmailTo", QString());
        whenModal(f.identity.get(), [&] { click(f.identity.get(), "cancel"); });
        f.saving->saveExamination(f.exam(), SendMode::SaveAndSend);
        QCOMPARE(f.saved().size(), 2);
    }

    void aSecondConnectSendWhileTheFirstIsConnectedShows517() {
        MailFixture f;
        LocalSmtpServer server(f.certificates, {LocalSmtpServer::Mode::StartTls, kUser, kPassword});
        f.useServer(server);
        HookedDialogs dialogs;
        const QString connected = s("Connected to the mail server. Click OK to send the e-mail.");
        bool secondTried = false;
        dialogs.onMessage = [&](const QStringList& lines) {
            if (lines.front() != connected || secondTried)
                return;
            secondTried = true;
            // The first letter's connection stands and waits for this box: send another.
            QVERIFY(f.mailer()->mailer().busy());
            whenModal(f.mailer(), [&] {
                click(f.mailer(), "btnConnect");
                QVERIFY(f.mailer()->isVisible());
                click(f.mailer(), "btnCancel");
            });
            f.saving->dispatch().SendExchangeMail(2, f.saving->dispatch().lastExchangeFile(),
                                                  f.saving->dispatch().lastReportFile(),
                                                  {s("Szőke Árpád"), 1});
        };
        whenModal(f.mailer(), [&] { click(f.mailer(), "btnConnect"); });
        f.saving->saveExamination(f.exam(), SendMode::SaveAndSend);
        QTRY_VERIFY_WITH_TIMEOUT(!f.mailer()->mailer().busy() && dialogs.messages.size() >= 4,
                                 kSendingMs);
        QVERIFY(secondTried);
        QVERIFY(dialogs.messageTexts().contains(
            s("An e-mail is still being sent. Please wait until it has finished.")));
        QCOMPARE(server.received().size(), size_t(1));
    }

    void saveWithTheChooserCancelledWritesNothing() {
        MailFixture f;
        HookedDialogs dialogs;
        dialogs.folderAnswers << QString();
        f.saving->saveExamination(f.exam(), SendMode::Save);
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(dialogs.waitTexts.isEmpty());
        QVERIFY(f.saved().isEmpty());
        QCOMPARE(QDir(f.home.path()).entryList({s("*.vsc"), s("*.pdf")}, QDir::Files).size(), 0);
    }

    void saveKeepsEveryNameInsideTheChosenFolder() {
        MailFixture f;
        HookedDialogs dialogs;
        QTemporaryDir outer;
        const QString chosen = outer.filePath(s("a/b"));
        QVERIFY(QDir().mkpath(chosen));
        dialogs.folderAnswers << chosen;
        f.saving->saveExamination(f.exam(s("../../etc/x")), SendMode::Save);
        const QStringList files = QDir(chosen).entryList(QDir::Files);
        QCOMPARE(files.size(), 2);
        for (const QString& file : files)
            QVERIFY2(file.startsWith(s("(Kovács Ödön)(....etcx)(")), qPrintable(file));
        QCOMPARE(QDir(outer.path()).entryList(QDir::Files).size(), 0);
        QCOMPARE(QDir(outer.filePath(s("a"))).entryList(QDir::Files).size(), 0);
        QCOMPARE(dialogs.messageTexts().size(), 1);
        QVERIFY(dialogs.messageTexts()[0].contains(chosen + s("/(Kovács Ödön)(....etcx)(")));
    }

    void composeWindowSplitsTheCopiesAndHandsTheLetterOver() {
        MailFixture f;
        f.set("EMAIL", "Email", s("1"));
        f.set("ID", "EmailCC", s("a@x.example, b@y.example;"));
        FakeMailPrograms programs;
        programs.install(s("xdg-email"), 0);
        HookedDialogs dialogs;
        bool checked = false;
        whenModal(f.outlook(), [&] {
            QWidget* w = f.outlook();
            QCOMPARE(child<QLineEdit>(w, "EditTo")->text(), s("kozpont@korhaz.example"));
            QCOMPARE(child<QListWidget>(w, "ListBox1")->count(), 2);
            QCOMPARE(f.outlook()->letter().cc, s("a@x.example;b@y.example;"));
            click(w, "btnConnect");
            QTRY_VERIFY(dialogs.messageTexts().contains(
                s("The e-mail has been handed over to the mail program.")));
            QVERIFY(w->isVisible()); // the window stays open after Send
            checked = true;
            click(w, "btnCancel");
        });
        f.saving->saveExamination(f.exam(), SendMode::SaveAndSend);
        QVERIFY(checked);
        QTRY_VERIFY(!programs.arguments(s("xdg-email")).isEmpty());
        const QStringList args = programs.arguments(s("xdg-email"));
        const QStringList files = f.saved();
        QCOMPARE(args.mid(0, 7),
                 (QStringList{s("--utf8"), s("--subject"),
                              s("ABPM examination <kozpont@korhaz.example>-Szőke "
                                "Árpád-Test <%1>")
                                  .arg(f.built.vizsNev),
                              s("--cc"), s("a@x.example"), s("--cc"), s("b@y.example")}));
        QVERIFY(args.contains(s("--body")));
        QCOMPARE(args.count(s("--attach")), 2);
        QCOMPARE(args.last(), s("kozpont@korhaz.example"));
        // Closing cleared the fields.
        QVERIFY(child<QLineEdit>(f.outlook(), "EditTo")->text().isEmpty());
        QCOMPARE(child<QListWidget>(f.outlook(), "ListBox1")->count(), 0);
    }

    void composeWindowWithoutAnyMailProgramShows511() {
        MailFixture f;
        FakeMailPrograms nothingInstalled;
        HookedDialogs dialogs;
        PreparedLetter letter;
        letter.to = s("kozpont@korhaz.example");
        whenModal(f.outlook(), [&] {
            click(f.outlook(), "btnConnect");
            click(f.outlook(), "btnCancel");
        });
        f.outlook()->open(letter);
        QCOMPARE(dialogs.messageTexts(), QStringList{s("No mail program could be started.")});
    }

    void theDesktopMailClientsFailuresAreShownAndItsSuccessIsNot_data() {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("handed over") << 0 << QString();
        QTest::newRow("attachment missing") << 2 << s("Attachment not found.");
        QTest::newRow("no permission") << 5 << s("The attachment could not be opened.");
        QTest::newRow("failed") << 4 << s("Sending the e-mail failed.");
        QTest::newRow("not installed") << -1
                                       << s("The desktop's mail program could not be started "
                                            "(xdg-email, of xdg-utils, is needed).");
    }

    void theDesktopMailClientsFailuresAreShownAndItsSuccessIsNot() {
        QFETCH(int, exitCode);
        QFETCH(QString, shown);
        MailFixture f;
        f.set("EMAIL", "Email", s("0"));
        FakeMailPrograms programs;
        if (exitCode >= 0)
            programs.install(s("xdg-email"), exitCode);
        HookedDialogs dialogs;
        std::optional<int> ended;
        f.saving->dispatch().desktopClientEnded = [&ended](int code) { ended = code; };
        f.saving->saveExamination(f.exam(), SendMode::SaveAndSend);
        if (exitCode >= 0) {
            QTRY_VERIFY2(ended.has_value(), qPrintable(dialogs.allLines().join(s(" | "))));
            QCOMPARE(*ended, exitCode);
            QVERIFY(!programs.arguments(s("xdg-email")).isEmpty());
            QVERIFY(!programs.arguments(s("xdg-email")).contains(s("--body")));
        }
        if (shown.isEmpty()) {
            QCOMPARE(dialogs.messageTexts().size(), 1); // message 320 only
        } else {
            QTRY_COMPARE(dialogs.messageTexts().size(), 2);
            QCOMPARE(dialogs.messageTexts()[1], shown);
        }
    }

    void theMailerRefusesAnEmptyRecipientAMissingFileAndAWrongPasswordSaysNothingOfIt() {
        MailFixture f;
        LocalSmtpServer server(f.certificates, {LocalSmtpServer::Mode::StartTls, kUser, kPassword});
        f.useServer(server);
        f.set("EMAIL", "SMTPPass", kPassword + s("-old"));
        HookedDialogs dialogs;
        QTemporaryDir dir;
        PreparedLetter letter = prepareLetter(f.session->settings.values(), s("ABPM"),
                                              {s("P"), 1, dir.filePath(s("gone.vsc")), {}, {}});
        whenModal(f.mailer(), [&] {
            QWidget* w = f.mailer();
            auto* to = child<QLineEdit>(w, "txtAddress");
            to->clear();
            QTest::keyClick(to, Qt::Key_A);
            QTest::keyClick(to, Qt::Key_Backspace);
            QVERIFY(!child<QPushButton>(w, "btnConnect")->isEnabled());
            QTest::keyClicks(to, s("kozpont@korhaz.example"));
            QVERIFY(child<QPushButton>(w, "btnConnect")->isEnabled());
            click(w, "btnConnect");
            QCOMPARE(dialogs.messages.back().lines,
                     (QStringList{s("Attachment not found."), dir.filePath(s("gone.vsc"))}));
            QVERIFY(w->isVisible());
            child<QListWidget>(w, "lbAtt")->setCurrentRow(0);
            click(w, "btnRemove");
            QCOMPARE(child<QListWidget>(w, "lbAtt")->count(), 0);
            click(w, "btnConnect");
        });
        f.mailer()->open(letter);
        QTRY_VERIFY_WITH_TIMEOUT(dialogs.allLines().contains(s("The connection to the mail "
                                                               "server has been closed.")),
                                 kSendingMs);
        const QVector<ScriptedDialogs::Message>& m = dialogs.messages;
        QCOMPARE(m[m.size() - 2].kind, MessageKind::Error);
        QVERIFY(m[m.size() - 2].lines.front().startsWith(s("The e-mail could not be sent: ")));
        QVERIFY(!dialogs.allLines().join(QLatin1Char(' ')).contains(kPassword));
        QVERIFY(server.received().empty());
    }

    void mailWindowsFitTheirCaptionsInEveryLanguage() {
        forEachMailWindow(
            [this](QWidget* window, const QString& language) { checkWindow(window, language); });
    }

    // Pictures of both windows in each language, for checking their layout by eye; without a
    // folder for them there is nothing to do, and the run says so.
    void picturesOfTheMailWindows() {
        if (qEnvironmentVariableIsEmpty("DIURNA_SCREENSHOTS"))
            QSKIP("DIURNA_SCREENSHOTS is not set: no pictures to take");
        forEachMailWindow([](QWidget* window, const QString& language) {
            QVERIFY(savePicture(window, window->objectName() + QLatin1Char('-') +
                                            QFileInfo(language).baseName()));
        });
    }

  private:
    // Opens the sender's window and the built-in mailer in each language and hands each, shown,
    // to `visit`.
    void forEachMailWindow(const std::function<void(QWidget*, const QString&)>& visit) {
        for (const QString& language : {s("Eng.msg"), s("Hun.msg"), s("Cze.msg")}) {
            MailFixture f(language);
            ScriptedDialogs dialogs;
            PreparedLetter letter = prepareLetter(f.session->settings.values(), s("ABPM"),
                                                  {s("P"), 1, s("/x/a.vsc"), s("/x/a.pdf"), {}});
            for (QDialog* window : std::initializer_list<QDialog*>{f.outlook(), f.mailer()}) {
                bool visited = false;
                whenModal(window, [&] {
                    visit(window, language);
                    visited = true;
                    window->reject();
                });
                if (window == f.outlook())
                    f.outlook()->open(letter);
                else
                    f.mailer()->open(letter);
                QVERIFY2(visited, qPrintable(language));
            }
        }
    }

    void checkWindow(QWidget* window, const QString& language) {
        const QString where = language + QLatin1Char(' ') + window->objectName() + s(": ");
        QSet<QChar> mnemonics;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            QString text;
            bool needsMnemonic = false;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                text = label->text();
                needsMnemonic = label->buddy();
            } else if (auto* button = qobject_cast<QPushButton*>(w)) {
                text = button->text();
                needsMnemonic = true;
            } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
                QVERIFY2(box->width() >= box->fontMetrics().horizontalAdvance(box->title()) + 30,
                         qPrintable(where + box->title()));
                continue;
            } else {
                continue;
            }
            QVERIFY2(captionFits(w), qPrintable(where + text + s(" is clipped")));
            QVERIFY2(!plain(text).endsWith(s("...")), qPrintable(where + text + s(" is cut")));
            if (!needsMnemonic)
                continue;
            const qsizetype amp = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
            QVERIFY2(amp >= 0, qPrintable(where + text + s(" has no mnemonic")));
            const QChar key = text.at(amp + 1).toLower();
            QVERIFY2(!mnemonics.contains(key), qPrintable(where + text));
            mnemonics.insert(key);
        }
        // Tab follows the page from top to bottom.
        QStringList order;
        QWidget* w = window;
        for (int i = 0; i < 200; ++i) {
            w = w->nextInFocusChain();
            if (w == window)
                break;
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
                !w->objectName().isEmpty())
                order << w->objectName();
        }
        const QStringList expected =
            window->objectName() == s("TfrmReg")
                ? QStringList{s("txtNev"),     s("txtUEmail"),  s("txtAddress"), s("txtCC"),
                              s("txtSubject"), s("lbAtt"),      s("btnAdd"),     s("btnRemove"),
                              s("mMessage"),   s("btnConnect"), s("btnCancel")}
                : QStringList{s("EditTo"),   s("EditCC"),     s("EditSubject"),
                              s("ListBox1"), s("btnAdd"),     s("btnDelete"),
                              s("mMessage"), s("btnConnect"), s("btnCancel")};
        QCOMPARE(order, expected);
    }

    static bool savePicture(QWidget* window, const QString& name) {
        const QString dir = qEnvironmentVariable("DIURNA_SCREENSHOTS");
        QDir().mkpath(dir);
        return window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

// With DIURNA_SCREENSHOTS the windows are shown on whatever display is there (a virtual one under
// xvfb-run) and saved as pictures; the ordinary run stays offscreen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DIURNA_SCREENSHOTS"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    GuardedApplication app(argc, argv);
    MailWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "MailWindowsTest.moc"
