/*
 * Connects the command-line tool to the monitor. A DeviceSession holds the settings, a serial link
 * opener, a steady clock and stderr events, and hands them, with one process-wide cancel flag, to
 * the device layer's connect and transfer routines. Building a session installs handlers so that
 * SIGINT or SIGTERM raise that flag, and the running transfer then stops as it would on a cancel.
 * takeTarget turns the port options into a MonitorTarget before a session is made.
 */
#include "app/cli/DeviceSession.h"

#include "app/cli/CliContext.h"
#include "device/CancelFlag.h"
#include "device/DeviceTransfer.h"
#include "device/MonitorConnector.h"
#include "device/PortPath.h"

#include <csignal>

namespace diurna::cli {
namespace {

// One flag for the whole process, shared by every session and the handler. It sits at namespace
// scope because the handler is passed only the signal number and has no other way to reach it.
CancelFlag interruptFlag;

void interrupt(int) {
    interruptFlag.raise();
}

// Ctrl-C cancels the transfer the way the Cancel button does.
void cancelOnInterrupt() {
    // Zero-initialised, so sa_flags is 0 and the handler stays installed after the first signal.
    struct sigaction action {};
    action.sa_handler = interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

Expected<MonitorTarget> takeTarget(QStringList& args) {
    const auto port = takeOption(args, QStringLiteral("--port"));
    const auto path = takeOption(args, QStringLiteral("--port-path"));
    // Giving both options is refused; neither one overrides the other.
    if (port && path)
        return Failure{QStringLiteral("--port and --port-path exclude each other")};
    if (path) {
        // An option that is present but has an empty value is refused instead of being treated as
        // absent.
        if (path->isEmpty())
            return Failure{QStringLiteral("--port-path needs a device file")};
        return MonitorTarget::devicePath(*path);
    }
    if (port) {
        bool ok = false;
        const int number = port->toInt(&ok);
        // A value that does not convert, such as "COM3", or a number outside
        // kFirstPort..kLastPort, such as 0, is a usage error.
        if (!ok || number < kFirstPort || number > kLastPort)
            return Failure{QStringLiteral("--port takes a number from 1 to 30")};
        return MonitorTarget::portNumber(number);
    }
    // Neither option given: use the port named in the settings.
    return MonitorTarget::configured();
}

void StderrEvents::systemError(const QString& text) {
    std::fprintf(stderr, "diurna-cli: warning: %s\n", text.toUtf8().constData());
}

void StderrEvents::incorrectProtocolVersion() {
    std::fprintf(stderr, "diurna-cli: warning: the monitor's header is of another protocol "
                         "version (IncorrectPVersion)\n");
}

DeviceSession::DeviceSession(Settings settings) : settings_(std::move(settings)) {
    cancelOnInterrupt();
}

std::optional<ConnectedLink> DeviceSession::connect(const MonitorTarget& target) {
    return connectMonitor(settings_, target, opener_, clock_, interruptFlag, events_);
}

TransferResult DeviceSession::transfer(const TransferRequest& request) {
    // A new port search is built from the settings for each transfer, and any failure it reports
    // is printed as a stderr warning.
    const PortSearch search = PortSearch::fromSettings(
        settings_, [this](const QString& failure) { events_.systemError(failure); });
    return runDeviceTransfer(search, request, opener_, clock_, interruptFlag, events_);
}

} // namespace diurna::cli
