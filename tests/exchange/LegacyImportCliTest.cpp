// diurna-cli legacy-import on a home folder of its own, from sources the test makes.

#include "CliRunner.h"
#include "LegacyFixture.h"
#include "TestHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace diurna::test {
namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

CliRun cli(const TestHome& home, QStringList args) {
    args.prepend(s("legacy-import"));
    args.prepend(home.path());
    args.prepend(s("--home"));
    return runCli(args);
}

TEST(LegacyImportCli, CopiesEachKindOfSourceAndCountsWhatItCopied) {
    TestHome home;
    QTemporaryDir files;
    LegacySourceBuilder builder;
    builder.addRichPhysician();
    builder.addPlainPhysician(s("Kiss"), 4);
    const QString folder = files.filePath(s("old"));
    builder.writeParadox(folder);

    for (const QStringList& args :
         {QStringList{s("--sqlite"), builder.sqliteFile()}, QStringList{s("--paradox"), folder}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun run = cli(home, args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.trimmed(), s("2 physicians, 6 patients, 2 examinations"));
    }
}

TEST(LegacyImportCli, BadSourcesFailWithAReasonAndBadUsageShowsTheForm) {
    TestHome home;
    QTemporaryDir files;
    const QString text = files.filePath(s("notes.mdb"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not tables");
    }
    struct Case {
        QStringList args;
        int exit;
        QString says;
    };
    const std::vector<Case> cases{
        {{s("--paradox"), files.path()}, 1, s("required data files")},
        {{s("--access"), text}, 1, s("cannot be read as an Access database")},
        {{s("--sqlite"), text}, 1, s("is not a database of this program")},
        {{}, 2, s("legacy-import (--paradox DIR | --sqlite FILE | --access FILE)")},
        {{s("--paradox")}, 2, s("legacy-import (--paradox DIR")},
        {{s("--csv"), text}, 2, s("legacy-import (--paradox DIR")},
        {{s("--sqlite"), text, s("--access"), text}, 2, s("legacy-import (--paradox DIR")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = cli(home, c.args);
        EXPECT_EQ(run.exitCode, c.exit);
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
} // namespace diurna::test
