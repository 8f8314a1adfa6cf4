// diurna-monitor-sim: a blood-pressure monitor on a pseudo-terminal, for tests, benchmarks and
// the demonstration mode.

#include "BlockMonitor.h"
#include "HexMonitor.h"
#include "MonitorState.h"
#include "MonitorWear.h"
#include "PseudoTerminal.h"
#include "SimOptions.h"
#include "SymbolicLink.h"
#include "WirePacer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <thread>
#include <unistd.h>

using namespace diurna;
using namespace diurna::sim;

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: poll() must return so the loop sees the request.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    // Whoever read "ready" may have closed our stdout since.
    std::signal(SIGPIPE, SIG_IGN);
}

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void complain(const QString& text) {
    std::fprintf(stderr, "diurna-monitor-sim: %s\n", text.toLocal8Bit().constData());
}

Expected<MonitorState> loadOrCreate(const SimOptions& options) {
    if (!options.state.isEmpty() && QFileInfo::exists(options.state)) {
        auto loaded = MonitorState::load(options.state);
        if (loaded && options.family && *options.family != loaded->family)
            return Failure{QStringLiteral("%1 holds a %2-family monitor, not a %3-family one")
                               .arg(options.state, loaded->family, *options.family)};
        return loaded;
    }
    if (options.family == QLatin1String("hex"))
        return freshHexMonitorState();
    return MonitorState::fresh(options.blocks, options.deviceNumber.toLatin1());
}

// Options that only one family knows are refused for the other.
Outcome checkFamilyOptions(const SimOptions& options, const MonitorState& state) {
    const bool hex = state.family == QLatin1String("hex");
    if (hex && options.badMemory)
        return Failure{QStringLiteral("--bad-memory: a hex-family monitor has no memory test")};
    if (!hex && (options.refuseCommandMode || options.lowerCase || options.failingPage))
        return Failure{QStringLiteral(
            "--refuse-command-mode, --lower-case and --failing-page are for the hex family")};
    return succeeded();
}

std::unique_ptr<SimulatedMonitor> monitorFor(const SimOptions& options, MonitorState& state) {
    if (state.family == QLatin1String("hex"))
        return std::make_unique<HexMonitor>(
            state, HexFaults{options.badChecksumAnswers, options.dropByteAnswers, options.noise,
                             options.refuseCommandMode, options.lowerCase, options.failingPage});
    return std::make_unique<BlockMonitor>(state, BlockFaults{options.badChecksumAnswers,
                                                             options.dropByteAnswers, options.noise,
                                                             options.badMemory});
}

void saveIfChanged(MonitorState& state, const QString& path) {
    if (!state.dirty || path.isEmpty())
        return;
    if (auto saved = state.save(path); !saved)
        complain(saved.error());
    else
        state.dirty = false;
}

int serve(const SimOptions& options, MonitorState& state) {
    auto terminal = PseudoTerminal::open();
    if (!terminal) {
        complain(terminal.error());
        return 1;
    }
    auto link = SymbolicLink::create(options.link, (*terminal)->slavePath());
    if (!link) {
        complain(link.error());
        return 1;
    }
    std::unique_ptr<SimulatedMonitor> monitor = monitorFor(options, state);
    if (options.wearLive) {
        // Worn in the meantime: what has passed on the monitor's clock is measured. A monitor
        // not programmed yet has nothing to measure.
        monitor->onWakeUp = [&state, seed = options.seed] {
            (void)wearMemory(state, seed, state.clockStamp());
        };
    }
    WirePacer pacer(options.baudThrottle);
    std::printf("ready %s\n", options.link.toLocal8Bit().constData());
    std::fflush(stdout);

    const int fd = (*terminal)->fd();
    bool lineOpen = false;
    std::vector<uint8_t> out;
    uint8_t buffer[512];
    while (!stopRequested) {
        pollfd waiter{fd, POLLIN, 0};
        if (::poll(&waiter, 1, 200) < 0)
            continue;
        if (waiter.revents & POLLIN) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            const auto arrival = WirePacer::Clock::now();
            if (n > 0) {
                lineOpen = true;
                for (ssize_t i = 0; i < n; ++i) {
                    pacer.received(arrival);
                    out.clear();
                    monitor->receive(buffer[i], nowMs(), out);
                    pacer.send(fd, out);
                }
                continue;
            }
        }
        if (waiter.revents & (POLLHUP | POLLERR)) {
            // Nobody holds the computer's end: between two transfers, or before the first.
            if (lineOpen) {
                lineOpen = false;
                monitor->lineClosed();
                saveIfChanged(state, options.state);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    saveIfChanged(state, options.state);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    installSignalHandlers();
    auto options = parseSimOptions(app.arguments().mid(1));
    if (!options) {
        complain(options.error());
        std::fprintf(stderr, "usage: %s\n", simUsage().toLocal8Bit().constData());
        return 2;
    }
    if (options->help) {
        std::printf("usage: %s\n", simUsage().toLocal8Bit().constData());
        return 0;
    }
    const bool wearNow = options->wear || options->wearUntil || options->wearLive;
    if (options->link.isEmpty() && !wearNow) {
        complain(QStringLiteral("nothing to do: give --link PATH, --wear, or both"));
        return 2;
    }
    auto state = loadOrCreate(*options);
    if (!state) {
        complain(state.error());
        return 1;
    }
    if (auto checked = checkFamilyOptions(*options, *state); !checked) {
        complain(checked.error());
        return 2;
    }
    // Serving with "--wear-until now" wears at every wake-up instead.
    if (wearNow && !(options->wearLive && !options->link.isEmpty())) {
        const std::optional<MinuteStamp> until =
            options->wearLive ? std::optional<MinuteStamp>(state->clockStamp())
                              : options->wearUntil;
        auto worn = wearMemory(*state, options->seed, until);
        if (!worn) {
            complain(worn.error());
            return 1;
        }
        saveIfChanged(*state, options->state);
    }
    if (options->link.isEmpty())
        return 0;
    return serve(*options, *state);
}
