// diurna-monitor-sim: a blood-pressure monitor on a pseudo-terminal, for tests, benchmarks and
// the demonstration mode.

#include "BlockMonitor.h"
#include "HexMonitor.h"
#include "LineServer.h"
#include "MonitorState.h"
#include "MonitorWear.h"
#include "PseudoTerminal.h"
#include "SimOptions.h"
#include "SymbolicLink.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <csignal>
#include <cstdio>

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
    if (hex && !options.badEchoAnswers.empty())
        return Failure{QStringLiteral("--bad-echo: a hex-family monitor sends no echo")};
    if (hex && options.errorCode)
        return Failure{QStringLiteral("--error-code: a hex-family monitor wears its own codes")};
    if (!hex && (options.refuseCommandMode || options.lowerCase || options.failingPage))
        return Failure{QStringLiteral(
            "--refuse-command-mode, --lower-case and --failing-page are for the hex family")};
    return succeeded();
}

std::unique_ptr<SimulatedMonitor> monitorFor(const SimOptions& options, MonitorState& state) {
    if (state.family == QLatin1String("hex"))
        return std::make_unique<HexMonitor>(
            state, HexFaults{options.badChecksumAnswers, options.dropByteAnswers, options.noise,
                             options.refuseCommandMode, options.lowerCase, options.failingPage,
                             lineFaultsOf(options)});
    return std::make_unique<BlockMonitor>(
        state,
        BlockFaults{options.badChecksumAnswers, options.dropByteAnswers, options.badEchoAnswers,
                    options.noise, options.badMemory, lineFaultsOf(options)});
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
        monitor->onWakeUp = [&state, seed = options.seed, code = options.errorCode] {
            (void)wearMemory(state, seed, state.clockStamp(), code);
        };
    }
    std::printf("ready %s\n", options.link.toLocal8Bit().constData());
    std::fflush(stdout);

    LineServer line((*terminal)->fd(), *monitor, options.baudThrottle);
    const LineServer::End end =
        line.run(stopRequested, [&] { saveIfChanged(state, options.state); });
    if (end == LineServer::End::HungUp) {
        // As an adapter pulled out: the computer's end sees the hang-up.
        terminal->reset();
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
        auto worn = wearMemory(*state, options->seed, until, options->errorCode);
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
