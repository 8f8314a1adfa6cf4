#pragma once

#include "device/ConnectedLink.h"
#include "device/LinkEvents.h"
#include "device/MonitorTarget.h"
#include "device/SerialLinkOpener.h"
#include "device/SteadyLinkClock.h"
#include "device/TransferRequest.h"
#include "device/TransferResult.h"
#include "frame/Expected.h"
#include "frame/ProgramSettings.h"

#include <QStringList>
#include <optional>

namespace diurna::cli {

// PORT: "--port N" or "--port-path FILE" taken out of `args`; the configured port without
// either. A failure is a usage error.
Expected<MonitorTarget> takeTarget(QStringList& args);

// Message boxes of the windows become lines on stderr.
class StderrEvents : public LinkEvents {
  public:
    void systemError(const QString& text) override;
    void incorrectProtocolVersion() override;
};

// Everything a command that talks to the monitor needs: the settings, the serial ports, the
// clock, and Ctrl-C (or SIGTERM) as the Cancel button.
class DeviceSession {
  public:
    explicit DeviceSession(Settings settings);

    std::optional<ConnectedLink> connect(const MonitorTarget& target);
    TransferResult transfer(const TransferRequest& request);

  private:
    Settings settings_;
    SerialLinkOpener opener_;
    SteadyLinkClock clock_;
    StderrEvents events_;
};

} // namespace diurna::cli
