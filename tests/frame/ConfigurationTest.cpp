/*
 * Tests how Configuration keeps its values in Init.dat, which is scrambled with xorBytes, and how
 * a session keeps a plain Init.tin beside it. During a session a write goes to both files, and
 * endSession folds hand edits in Init.tin back into Init.dat before removing it. Other tests cover
 * load failures that name the file, defaults for missing or bad values, and the permissions of the
 * home folder. The last tests check ProgramSettings and the Settings writer built on a loaded
 * Configuration.
 */
#include "frame/Configuration.h"

#include "TestHome.h"
#include "frame/AtomicFile.h"
#include "frame/BuildConstants.h"
#include "frame/ProgramSettings.h"
#include "frame/Scrambler.h"
#include "frame/StartupSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace diurna;

namespace {

// Scrambles plain INI text with the same key that load uses, so a test can state a configuration
// in readable form.
void writePlainConfiguration(const HomeFolder& home, const QByteArray& plain) {
    ASSERT_TRUE(writeFileAtomically(home.initDat(), xorBytes(plain, build::kConfigurationKey)));
}

// Masks to the permission bits, so a regular file stored as 0100600 gives 0600; if stat fails, the
// zeroed struct gives 0.
unsigned modeOf(const QString& path) {
    struct stat info {};
    stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

// Uses EXPECT_TRUE because gtest's ASSERT macros only work in functions that return void; the load
// error is printed if it fails.
Configuration loaded(const HomeFolder& home) {
    auto configuration = Configuration::load(home);
    EXPECT_TRUE(configuration) << configuration.error().toStdString();
    return *configuration;
}

} // namespace

TEST(Configuration, WriteReachesScrambledFileWithPrivateModeAndReadsBackInAnyCase) {
    test::TestHome t;
    auto configuration = loaded(t.home());
    ASSERT_TRUE(configuration.write(QStringLiteral("ID"), QStringLiteral("Name"),
                                    QStringLiteral("Kovács Éva")));

    // Neither the value nor the section header may appear in clear on disk.
    const QByteArray stored = *readWholeFile(t.home().initDat());
    EXPECT_FALSE(stored.contains("Kov"));
    EXPECT_FALSE(stored.contains("[ID]"));
    EXPECT_EQ(modeOf(t.home().initDat()), 0600);

    auto again = loaded(t.home());
    EXPECT_EQ(again.text(QStringLiteral("id"), QStringLiteral("NAME")),
              QStringLiteral("Kovács Éva"));
}

TEST(Configuration, TheHomeFolderAndItsDataAreTheUsersAlone) {
    // With umask 022, newly created folders and files would get 0755 and 0644, so the 0700 and
    // 0600 checks show that prepare sets the modes itself.
    const mode_t before = umask(022);
    QTemporaryDir parent;
    const QString path = parent.filePath(QStringLiteral("new/diurna"));
    const HomeFolder home = HomeFolder::resolve(path);
    ASSERT_TRUE(home.prepare(QStringLiteral(DIURNA_TEST_SHARE_DIR)));
    EXPECT_EQ(modeOf(path), 0700u);
    EXPECT_EQ(modeOf(home.dataDir()), 0700u);
    EXPECT_EQ(modeOf(home.initDat()), 0600u);

    // A Data/ folder an older version left open is closed at the next start.
    QFile::setPermissions(home.dataDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
    // Makes sure the folder really was opened up to 0755 (rwxr-xr-x) before prepare runs again.
    ASSERT_EQ(modeOf(home.dataDir()), 0755u);
    ASSERT_TRUE(home.prepare(QStringLiteral(DIURNA_TEST_SHARE_DIR)));
    EXPECT_EQ(modeOf(home.dataDir()), 0700u);
    umask(before);
}

TEST(Configuration, AWriteCutOffBetweenTheTwoFilesLeavesTheNewValuesWhereTheStartLooks) {
    test::TestHome t;
    auto running = loaded(t.home());
    // beginSession creates Init.tin, and lasting keeps the Init.dat from before the write.
    ASSERT_TRUE(running.beginSession());
    const QByteArray lasting = *readWholeFile(t.home().initDat());
    // Init.dat cannot be replaced (a full disk, a power cut after the first file).
    ASSERT_TRUE(QFile::remove(t.home().initDat()));
    // Leaves a folder that is not empty at the Init.dat path, so the write cannot replace it and
    // reports failure.
    ASSERT_TRUE(QDir().mkpath(t.home().initDat() + QStringLiteral("/blocked")));
    EXPECT_FALSE(
        running.write(QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Kiss Anna")));
    // The next start finds the old Init.dat and this Init.tin, which it trusts.
    ASSERT_TRUE(QDir(t.home().initDat()).removeRecursively());
    ASSERT_TRUE(writeFileAtomically(t.home().initDat(), lasting));
    // The value the failed write left only in Init.tin is what the start reads, so write updates
    // Init.tin before Init.dat.
    auto next = openConfigurationSession(t.home());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->text(QStringLiteral("ID"), QStringLiteral("Name")),
              QStringLiteral("Kiss Anna"));
}

TEST(Configuration, ValuesAreTrimmedAndBadOrMissingOnesGiveDefaults) {
    test::TestHome t;
    // Spaces around keys and values are trimmed, and section and key names match in any case.
    writePlainConfiguration(t.home(),
                            "[device]\ncom =  7 \ndevicetype=two\n[Id]\n name = Dr Who \n");
    auto c = loaded(t.home());
    EXPECT_EQ(c.integer(QStringLiteral("DEVICE"), QStringLiteral("COM")), 7);
    // The text "two" is not a number, so DEVICETYPE falls back to its default of 2;
    // DATABASE/dbType is absent and gives 1.
    EXPECT_EQ(c.integer(QStringLiteral("DEVICE"), QStringLiteral("DEVICETYPE")), 2);
    EXPECT_EQ(c.integer(QStringLiteral("DATABASE"), QStringLiteral("dbType")), 1);
    EXPECT_EQ(c.text(QStringLiteral("ID"), QStringLiteral("Name")), QStringLiteral("Dr Who"));
    EXPECT_EQ(c.text(QStringLiteral("EXCHANGE"), QStringLiteral("Password")),
              QStringLiteral("quarvelik"));
    EXPECT_EQ(c.text(QStringLiteral("EXCHANGE"), QStringLiteral("CodePage")),
              QStringLiteral("CP1250"));
}

TEST(Configuration, BrokenFilesFailWithTheirNameAndStayUntouched) {
    struct Case {
        const char* what;
        QByteArray scrambledContents; // empty: the file is removed
    };
    // The explicit length of 10 (three bytes plus seven letters) is needed because the literal
    // begins with a zero byte.
    const QByteArray binary("\x00\x01\x02garbage", 10);
    const Case cases[] = {
        {"missing", QByteArray()},
        {"binary", binary},
        {"not INI", xorBytes("this is not\na configuration\n", build::kConfigurationKey)},
        {"plain, unscrambled", "[ID]\nName=x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestHome t;
        // Removed first, so the missing case has no file and the other cases start from their own
        // contents.
        QFile::remove(t.home().initDat());
        if (!c.scrambledContents.isEmpty()) {
            ASSERT_TRUE(writeFileAtomically(t.home().initDat(), c.scrambledContents));
        }
        auto configuration = Configuration::load(t.home());
        ASSERT_FALSE(configuration);
        // The error holds the full path of Init.dat, not just its name.
        EXPECT_TRUE(configuration.error().contains(t.home().initDat()));
        if (!c.scrambledContents.isEmpty()) {
            // A failed load leaves the broken file byte for byte as it was.
            EXPECT_EQ(*readWholeFile(t.home().initDat()), c.scrambledContents);
        }
    }
}

TEST(Configuration, SessionLaysOutPlainFileAndFoldsHandEditsBackAtTheEnd) {
    test::TestHome t;
    auto c = loaded(t.home());
    ASSERT_TRUE(c.beginSession());
    ASSERT_TRUE(QFileInfo::exists(t.home().initTin()));
    // The plain copy gets the same 0600 mode as Init.dat.
    EXPECT_EQ(modeOf(t.home().initTin()), 0600);

    // A write during the run reaches both files, so a crash loses nothing.
    ASSERT_TRUE(c.write(QStringLiteral("DEVICE"), QStringLiteral("COM"), 9));
    EXPECT_EQ(loaded(t.home()).integer(QStringLiteral("DEVICE"), QStringLiteral("COM")), 9);
    // The write stores the key as COM=9 with no spaces, which is the text the replacements below
    // rely on.
    EXPECT_TRUE(readWholeFile(t.home().initTin())->contains("COM=9"));

    // Service staff edit the plain file by hand; it counts at the regular end.
    QByteArray plain = *readWholeFile(t.home().initTin());
    plain.replace("COM=9", "COM=11");
    ASSERT_TRUE(writeFileAtomically(t.home().initTin(), plain));
    ASSERT_TRUE(c.endSession());
    // A regular end removes the plain copy, and its edit of COM=11 is now in Init.dat.
    EXPECT_FALSE(QFileInfo::exists(t.home().initTin()));
    EXPECT_EQ(loaded(t.home()).integer(QStringLiteral("DEVICE"), QStringLiteral("COM")), 11);
}

TEST(Configuration, WriteDuringTheRunKeepsHandEditsAndOtherWritersOfThePlainFile) {
    test::TestHome t;
    auto running = loaded(t.home());
    ASSERT_TRUE(running.beginSession());
    ASSERT_TRUE(running.write(QStringLiteral("DEVICE"), QStringLiteral("COM"), 9));
    QByteArray plain = *readWholeFile(t.home().initTin());
    plain.replace("COM=9", "COM=11");
    ASSERT_TRUE(writeFileAtomically(t.home().initTin(), plain));

    // diurna-cli writes while the program runs, then the program writes a key of its own.
    auto commandLine = loaded(t.home());
    ASSERT_TRUE(commandLine.write(QStringLiteral("EMAIL"), QStringLiteral("SMTP"),
                                  QStringLiteral("mail.example.org")));
    ASSERT_TRUE(
        running.write(QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Kept")));

    // running's in-memory values must also show COM=11 and SMTP, which it never wrote itself, so
    // its write picks up what others put on disk instead of writing back its own older copy.
    for (const Configuration& c : {loaded(t.home()), running}) {
        EXPECT_EQ(c.integer(QStringLiteral("DEVICE"), QStringLiteral("COM")), 11);
        EXPECT_EQ(c.text(QStringLiteral("EMAIL"), QStringLiteral("SMTP")),
                  QStringLiteral("mail.example.org"));
        EXPECT_EQ(c.text(QStringLiteral("ID"), QStringLiteral("Name")), QStringLiteral("Kept"));
    }
    ASSERT_TRUE(running.endSession());
    const Configuration ended = loaded(t.home());
    EXPECT_EQ(ended.integer(QStringLiteral("DEVICE"), QStringLiteral("COM")), 11);
    EXPECT_EQ(ended.text(QStringLiteral("EMAIL"), QStringLiteral("SMTP")),
              QStringLiteral("mail.example.org"));
}

TEST(Configuration, HandEditThatBreaksTheFileDoesNotReplaceTheGoodCopy) {
    test::TestHome t;
    auto c = loaded(t.home());
    ASSERT_TRUE(c.beginSession());
    ASSERT_TRUE(c.write(QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Kept")));
    // The length of 3 is required, since a literal of zero bytes would otherwise give an empty
    // array.
    ASSERT_TRUE(writeFileAtomically(t.home().initTin(), QByteArray("\0\0\0", 3)));
    // The session still ends successfully, but an unreadable Init.tin is ignored and Init.dat
    // keeps Kept.
    ASSERT_TRUE(c.endSession());
    EXPECT_EQ(loaded(t.home()).text(QStringLiteral("ID"), QStringLiteral("Name")),
              QStringLiteral("Kept"));
}

TEST(Configuration, ValueWithLineBreakCannotForgeAnotherKey) {
    test::TestHome t;
    auto c = loaded(t.home());
    ASSERT_TRUE(c.write(QStringLiteral("ID"), QStringLiteral("Name"),
                        QStringLiteral("x\n[EXCHANGE]\nPassword=stolen")));
    auto again = loaded(t.home());
    // The value is stored as one entry, so the EXCHANGE Password keeps its default.
    EXPECT_EQ(again.text(QStringLiteral("EXCHANGE"), QStringLiteral("Password")),
              QStringLiteral("quarvelik"));
}

TEST(ProgramSettings, ExchangeFolderGetsTrailingSlashAndEmptyOneAsksForIdentity) {
    struct Case {
        const char* vsfDir;
        const char* expected;
        bool incomplete;
    };
    const Case cases[] = {
        {"/srv/vsf", "/srv/vsf/", false}, {"/srv/vsf/", "/srv/vsf/", false}, {"", "/", true}};
    for (const Case& c : cases) {
        test::TestHome t;
        // Every other identity field is filled and EmailSign is left empty, so VSFDir alone
        // decides whether the identity is incomplete.
        writePlainConfiguration(t.home(), QByteArray("[ID]\nName=a\nID=b\nEmail=c\nEmailTo=d\n"
                                                     "EmailCC=e\nEmailSign=\nVSFDir=") +
                                              c.vsfDir + "\n");
        const ProgramSettings s = loadProgramSettings(loaded(t.home()));
        EXPECT_EQ(s.identity.vsfDir, QString::fromLatin1(c.expected));
        // The identity window requires the folder too: an empty one asks at start-up.
        EXPECT_EQ(identityIncomplete(s.identity), c.incomplete) << c.vsfDir;
    }
    test::TestHome fresh;
    // A fresh home has no identity, so it is always incomplete.
    EXPECT_TRUE(identityIncomplete(loadProgramSettings(loaded(fresh.home())).identity));
}

TEST(Settings, WriterUpdatesFileAndInMemoryValueTogether) {
    test::TestHome t;
    Settings settings(loaded(t.home()));
    ASSERT_TRUE(
        settings.write(QStringLiteral("ID"), QStringLiteral("VSFDir"), QStringLiteral("/x")));
    // The file keeps the raw "/x", while the in-memory values hold the normalized "/x/".
    EXPECT_EQ(settings.values().identity.vsfDir, QStringLiteral("/x/"));
    EXPECT_EQ(loaded(t.home()).text(QStringLiteral("ID"), QStringLiteral("VSFDir")),
              QStringLiteral("/x"));
}
