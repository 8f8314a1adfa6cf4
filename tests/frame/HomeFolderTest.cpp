#include "frame/HomeFolder.h"

#include "TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace diurna;

namespace {

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) {
        had_ = qEnvironmentVariableIsSet(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    QByteArray old_;
    bool had_ = false;
};

} // namespace

TEST(HomeFolder, ArgumentBeatsEnvironmentWhichBeatsXdgDataHome) {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
    {
        ScopedEnv home("DIURNA_HOME", "/from/env");
        EXPECT_EQ(HomeFolder::resolve(QStringLiteral("/from/arg")).path(),
                  QStringLiteral("/from/arg"));
        EXPECT_EQ(HomeFolder::resolve().path(), QStringLiteral("/from/env"));
    }
    ScopedEnv noHome("DIURNA_HOME", QByteArray());
    EXPECT_EQ(HomeFolder::resolve().path(), QStringLiteral("/xdg/diurna"));
    ScopedEnv noXdg("XDG_DATA_HOME", QByteArray());
    EXPECT_EQ(HomeFolder::resolve().path(),
              QDir::homePath() + QStringLiteral("/.local/share/diurna"));
}

TEST(HomeFolder, FirstUseSeedsEverythingButAnExistingInstallationKeepsItsConfiguration) {
    test::TestHome t;
    for (const char* file : {"Init.dat", "language/Eng.msg", "language/Hun.msg", "language/Cze.msg",
                             "body.txt", "Data"})
        EXPECT_TRUE(QFileInfo::exists(t.home().filePath(QLatin1String(file)))) << file;

    // Init.dat lost from an installation that has data: not silently replaced by defaults.
    QFile::remove(t.home().initDat());
    ASSERT_TRUE(t.home().prepare(QStringLiteral(DIURNA_TEST_SHARE_DIR)));
    EXPECT_FALSE(QFileInfo::exists(t.home().initDat()));
}
