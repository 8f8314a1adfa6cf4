#pragma once

#include "device/LinkEvents.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace diurna::test {

// Remembers what a transfer told its watcher.
class RecordingEvents : public LinkEvents {
  public:
    std::vector<int> portsTried;
    QStringList systemErrors;
    int beeps = 0;
    int versionWarnings = 0;
    int lastDone = 0;
    int lastTotal = 0;
    std::function<void(const PortName&)> onPortTrying;

    void portTrying(const PortName& port) override {
        portsTried.push_back(port.number);
        if (onPortTrying)
            onPortTrying(port);
    }
    void systemError(const QString& text) override { systemErrors << text; }
    void beep() override { ++beeps; }
    void incorrectProtocolVersion() override { ++versionWarnings; }
    void progress(int done, int total) override {
        lastDone = done;
        lastTotal = total;
    }
};

} // namespace diurna::test
