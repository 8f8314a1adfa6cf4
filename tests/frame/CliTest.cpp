/*
 * Runs the command-line tool through runCli against throwaway home folders and checks its output
 * and exit codes. It exits 0 on success, 2 for an unknown command or too few arguments, and 1 when
 * Init.dat cannot be read. A config set on a folder that does not exist creates it, with the
 * language files and a scrambled Init.dat.
 */
#include "CliRunner.h"
#include "TestHome.h"
#include "frame/AtomicFile.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using diurna::test::CliRun;

namespace {

CliRun cli(const QStringList& args) {
    return diurna::test::runCli(args);
}

} // namespace

TEST(Cli, ConfigSetThenGetOnAFreshHomeFolder) {
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("h"));
    // The section and key are set in capitals and read in lower case, so lookup ignores case.
    EXPECT_EQ(cli({"--home", home, "config", "set", "ID", "Name", "Kovács"}).exitCode, 0);
    const CliRun got = cli({"--home", home, "config", "get", "id", "name"});
    EXPECT_EQ(got.exitCode, 0);
    EXPECT_EQ(got.out, QStringLiteral("Kovács\n"));
    EXPECT_FALSE(diurna::readWholeFile(home + QStringLiteral("/Init.dat"))->contains("Kov"));
    for (const char* lang : {"Eng.msg", "Hun.msg", "Cze.msg"})
        EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/language/") + QLatin1String(lang)));
    // A key that is absent prints an empty line.
    EXPECT_EQ(cli({"--home", home, "config", "get", "ID", "NoSuchKey"}).out, QStringLiteral("\n"));
}

TEST(Cli, ExitCodesForVersionBadUsageAndFailure) {
    const CliRun version = cli({"version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("diurna "))) << version.out.toStdString();
    EXPECT_EQ(cli({"no-such-command"}).exitCode, 2);
    EXPECT_EQ(cli({"config", "get", "ID"}).exitCode, 2);

    QTemporaryDir dir;
    ASSERT_TRUE(diurna::writeFileAtomically(dir.filePath(QStringLiteral("Init.dat")), "\x01\x02"));
    const CliRun broken = cli({"--home", dir.path(), "config", "get", "ID", "Name"});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(broken.err.contains(QStringLiteral("Init.dat")));
}
