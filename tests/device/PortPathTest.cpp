#include "device/PortPath.h"

#include <gtest/gtest.h>

using namespace diurna;

TEST(PortPath, NumberMapsThroughThePattern) {
    struct Case {
        const char* pattern;
        int port;
        const char* path;
    };
    const Case cases[] = {
        {"/dev/ttyUSB{n0}", 1, "/dev/ttyUSB0"},
        {"/dev/ttyUSB{n0}", 10, "/dev/ttyUSB9"},
        {"/dev/ttyS{n}", 30, "/dev/ttyS30"},
        {"/tmp/ports/p{n}-{n0}", 7, "/tmp/ports/p7-6"},
        {"/home/x/demo-monitor", 5, "/home/x/demo-monitor"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(portDevicePath(QLatin1String(c.pattern), c.port), QLatin1String(c.path));
}
