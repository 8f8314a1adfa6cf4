// The workstation's identifier on a shared database: random, kept, and new on another computer.

#include "frame/WorkstationIdentity.h"

#include "TestHome.h"
#include "frame/AtomicFile.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace diurna;

namespace {

QString machineFile(const QTemporaryDir& dir, const char* name, const QByteArray& id) {
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(id + '\n');
    return path;
}

Configuration loaded(const HomeFolder& home) {
    auto configuration = Configuration::load(home);
    EXPECT_TRUE(configuration) << configuration.error().toStdString();
    return *configuration;
}

} // namespace

TEST(WorkstationIdentity, MadeAtRandomOnceKeptAndNewOnAnotherMachine) {
    QTemporaryDir machines;
    const QString here = machineFile(machines, "here", "5f2b8c0e9a7d4e61b3c2a1f0e9d8c7b6");
    const QString there = machineFile(machines, "there", "0b1c2d3e4f5a69788796a5b4c3d2e1f0");
    test::TestHome t;
    auto configuration = loaded(t.home());
    const auto first = workstationIdentifier(configuration, here);
    ASSERT_TRUE(first) << first.error().toStdString();
    EXPECT_EQ(first->size(), 36);
    EXPECT_FALSE(first->contains(QSysInfo::machineHostName()));

    // Kept in the configuration: the next start on this machine finds it.
    auto reread = loaded(t.home());
    EXPECT_EQ(*workstationIdentifier(reread, here), *first);
    EXPECT_EQ(reread.text(QStringLiteral("DATABASE"), QStringLiteral("WorkstationMachine")),
              machineDigest(here));
    // The configuration holds a digest, never the machine's identifier itself.
    EXPECT_FALSE(readWholeFile(here)->isEmpty());
    EXPECT_NE(machineDigest(here), machineDigest(there));
    EXPECT_FALSE(machineDigest(here).contains(QStringLiteral("5f2b8c0e")));

    // The same configuration found on another computer (a cloned disk) gets a new identifier.
    auto cloned = loaded(t.home());
    const auto other = workstationIdentifier(cloned, there);
    ASSERT_TRUE(other);
    EXPECT_NE(*other, *first);
    EXPECT_EQ(*workstationIdentifier(cloned, there), *other);

    // Two home folders on one computer are two workstations too.
    test::TestHome second;
    auto secondConfiguration = loaded(second.home());
    EXPECT_NE(*workstationIdentifier(secondConfiguration, here), *first);
}
