// Handing work to the desktop's programs: the clock settings and the text editor. The programs
// are small scripts that note how they were called.

#include "frame/DesktopLaunch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace diurna;

namespace {

class Desktop : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        savedPath_ = qgetenv("PATH");
        // Only our scripts can be found: none of the machine's own desktop programs.
        qputenv("PATH", dir_.filePath(QStringLiteral("bin")).toUtf8() + ":/usr/bin:/bin");
        QDir().mkpath(dir_.filePath(QStringLiteral("bin")));
    }
    void TearDown() override {
        qputenv("PATH", savedPath_);
        qunsetenv("VISUAL");
        qunsetenv("EDITOR");
    }

    // A program that writes its arguments to <name>.called.
    QString script(const QString& name) {
        const QString path = dir_.filePath(QStringLiteral("bin/") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho \"$@\" > \"" + calledFile(name).toUtf8() + ".tmp\"\nmv \"" +
                   calledFile(name).toUtf8() + ".tmp\" \"" + calledFile(name).toUtf8() + "\"\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QString calledFile(const QString& name) const {
        return dir_.filePath(name + QStringLiteral(".called"));
    }
    // What the detached program was called with, once it has run.
    QString calledWith(const QString& name) const {
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(calledFile(name)) && clock.elapsed() < 5000)
            QThread::msleep(10);
        QFile file(calledFile(name));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<not called>");
        return QString::fromUtf8(file.readAll()).trimmed();
    }

    QTemporaryDir dir_;
    QByteArray savedPath_;
};

} // namespace

TEST_F(Desktop, ConfiguredClockCommandWinsOverTheDesktopOnes) {
    script(QStringLiteral("gnome-control-center"));
    const QString mine = script(QStringLiteral("my-clock"));
    ASSERT_TRUE(startDateTimeSettings(mine + QStringLiteral(" --page \"date and time\"")));
    EXPECT_EQ(calledWith(QStringLiteral("my-clock")), QStringLiteral("--page date and time"));
    EXPECT_FALSE(QFile::exists(calledFile(QStringLiteral("gnome-control-center"))));
}

TEST_F(Desktop, FirstInstalledDesktopClockElseFailure) {
    EXPECT_FALSE(startDateTimeSettings(QString()));
    EXPECT_FALSE(startDateTimeSettings(QStringLiteral("/no/such/clock")));
    script(QStringLiteral("xfce4-datetime-settings"));
    script(QStringLiteral("systemsettings"));
    ASSERT_TRUE(startDateTimeSettings(QStringLiteral("/no/such/clock")));
    EXPECT_EQ(calledWith(QStringLiteral("systemsettings")), QStringLiteral("kcm_clock"));
    EXPECT_FALSE(QFile::exists(calledFile(QStringLiteral("xfce4-datetime-settings"))));
}

TEST_F(Desktop, TextEditorFromVisualThenEditor) {
    script(QStringLiteral("visual-editor"));
    script(QStringLiteral("plain-editor"));
    qputenv("EDITOR", "plain-editor");
    ASSERT_TRUE(openInTextEditor(QStringLiteral("/home/x/Init.tin")));
    EXPECT_EQ(calledWith(QStringLiteral("plain-editor")), QStringLiteral("/home/x/Init.tin"));
    qputenv("VISUAL", "visual-editor -w");
    ASSERT_TRUE(openInTextEditor(QStringLiteral("/home/y/Init.tin")));
    EXPECT_EQ(calledWith(QStringLiteral("visual-editor")), QStringLiteral("-w /home/y/Init.tin"));
}
