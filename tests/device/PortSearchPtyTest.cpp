#include "SimulatorProcess.h"
#include "SkippingClock.h"
#include "TestHome.h"
#include "device/CancelFlag.h"
#include "device/LinkEvents.h"
#include "device/MonitorConnector.h"
#include "device/SerialLink.h"
#include "device/SerialLinkOpener.h"
#include "frame/ProgramSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace diurna;
using namespace diurna::test;

TEST(PortSearchOnPseudoTerminals, FindsTheMonitorOnPortSevenAndRemembersIt) {
    TestHome home;
    QTemporaryDir ports;
    auto configuration = Configuration::load(home.home());
    ASSERT_TRUE(configuration);
    ASSERT_TRUE(configuration->write(QStringLiteral("DEVICE"), QStringLiteral("PortPattern"),
                                     ports.filePath(QStringLiteral("port{n}"))));
    ASSERT_TRUE(configuration->write(QStringLiteral("DEVICE"), QStringLiteral("COM"), 2));
    Settings settings(std::move(*configuration));

    // Port 3 is a terminal another program holds; port 7 is the monitor, with noise before its
    // answer; every other port is missing.
    SimulatorProcess other(ports.filePath(QStringLiteral("port3")));
    SimulatorProcess monitor(ports.filePath(QStringLiteral("port7")), {QStringLiteral("--noise")});
    ASSERT_TRUE(other.ready()) << other.firstLine().toStdString();
    ASSERT_TRUE(monitor.ready()) << monitor.firstLine().toStdString();
    auto holder = SerialLink::open(ports.filePath(QStringLiteral("port3")));
    ASSERT_TRUE(holder);

    SerialLinkOpener opener;
    SkippingClock clock;
    CancelFlag cancel;
    LinkEvents events;
    const auto found =
        connectMonitor(settings, MonitorTarget::configured(), opener, clock, cancel, events);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->port.number, 7);
    EXPECT_EQ(found->kind, AnswerKind::Block);
    // Ports 2 and 1 to 7 were opened or tried: 1.5 s each, skipped.
    EXPECT_GE(clock.skipped(), 8 * 1500);

    auto reloaded = Configuration::load(home.home());
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->integer(QStringLiteral("DEVICE"), QStringLiteral("COM")), 7);
}
