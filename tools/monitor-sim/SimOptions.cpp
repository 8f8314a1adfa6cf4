#include "SimOptions.h"

#include "LineDamage.h"
#include "device/records/StampText.h"

#include <QRegularExpression>

namespace diurna::sim {
namespace {

std::optional<int> atLeast(const QString& text, int lowest) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest)
        return std::nullopt;
    return value;
}

std::optional<int> positive(const QString& text) {
    return atLeast(text, 1);
}

} // namespace

QString simUsage() {
    return QStringLiteral(
        "diurna-monitor-sim [--link PATH] [--state FILE] [options]\n"
        "  A simulated blood-pressure monitor on a pseudo-terminal. With --link it puts a\n"
        "  symbolic link to the terminal at PATH, prints \"ready PATH\" and serves until it is\n"
        "  stopped; without --link it only prepares the memory (for example with --wear).\n"
        "  --state FILE          keep the monitor's memory in FILE between runs\n"
        "  --family block|hex    the family of a new memory (block answers HEVS, hex answers\n"
        "                        HESD; default block); a memory file keeps its own family\n"
        "  --blocks N            blocks of memory F of a new block memory (default 300, "
        "30..65535)\n"
        "  --device LDDDD        device letter and four digits (default A1234; block family)\n"
        "  --wear                first fill the programmed plan with measurements, as a monitor\n"
        "                        worn through the whole examination would\n"
        "  --wear-until T        the same, but only the times before T (\"YYYY-MM-DD HH:MM\");\n"
        "                        \"now\" keeps wearing: each time the computer wakes the monitor\n"
        "                        the times passed on its clock are measured\n"
        "  --seed N              seed of the worn values (default 1)\n"
        "  --error-code N        block: the worn failures all carry error code N (1..254)\n"
        "                        instead of the codes 2 to 7 in turn\n"
        "  --bad-checksum K      send the K-th block or page answer with a wrong checksum\n"
        "                        (repeatable)\n"
        "  --drop-byte K         send the K-th block or page answer one byte short (repeatable)\n"
        "  --noise               send noise before the handshake answer\n"
        "  --bad-memory          block: let the memory test fail (a stuck bit in block 3 of F)\n"
        "  --refuse-command-mode hex: answer the command mode request with HHCM\n"
        "  --lower-case          hex: answer with lower-case hex digits\n"
        "  --failing-page P      hex: page P of memory N never crosses intact (reads carry a\n"
        "                        wrong checksum, writes are refused)\n"
        "  --bad-echo K          block: the echo of the K-th read comes back changed (repeatable)\n"
        "  --extra-byte K        send a stray byte before the K-th answer (block: before its\n"
        "                        echo; repeatable)\n"
        "  --late-answer K       send the K-th answer late (block: the block after the echo;\n"
        "                        repeatable)\n"
        "  --late-ms MS          how late a late answer comes (default 2000)\n"
        "  --deaf-after N        hear nothing after N bytes from the computer, the wake-up\n"
        "                        strings included (a cable pulled)\n"
        "  --hang-up-after K     hang up the line after the K-th answer and end (an adapter\n"
        "                        pulled out)\n"
        "  --baud-throttle BAUD  pace the line at BAUD (10 bits a byte, one direction at a time)\n"
        "  --fault-percent P     damage P % of the answers: one byte changed, dropped, stray or\n"
        "                        of noise ahead (at most one fault an answer)\n"
        "  --fault-seed N        the seed of those faults (default 1)\n"
        "  Answers are the block or page reads, numbered from 1 in the order they go out.");
}

Expected<SimOptions> parseSimOptions(const QStringList& arguments) {
    SimOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        auto bad = [&](const QString& why) { return Failure{name + QStringLiteral(": ") + why}; };
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            options.help = true;
        } else if (name == QLatin1String("--wear")) {
            options.wear = true;
        } else if (name == QLatin1String("--noise")) {
            options.noise = true;
        } else if (name == QLatin1String("--bad-memory")) {
            options.badMemory = true;
        } else if (name == QLatin1String("--refuse-command-mode")) {
            options.refuseCommandMode = true;
        } else if (name == QLatin1String("--lower-case")) {
            options.lowerCase = true;
        } else if (name == QLatin1String("--failing-page")) {
            const auto text = value();
            bool ok = false;
            const int page = text ? text->toInt(&ok) : -1;
            if (!ok || page < 0 || page > 252)
                return bad(QStringLiteral("a page number 0..252 is needed"));
            options.failingPage = page;
        } else if (name == QLatin1String("--wear-until")) {
            const auto text = value();
            if (text == QLatin1String("now")) {
                options.wearLive = true;
            } else {
                const auto stamp = text ? parseStampText(*text) : std::nullopt;
                if (!stamp)
                    return bad(QStringLiteral("\"now\" or a time \"YYYY-MM-DD HH:MM\" is needed"));
                options.wearUntil = *stamp;
            }
        } else if (name == QLatin1String("--link") || name == QLatin1String("--state") ||
                   name == QLatin1String("--family") || name == QLatin1String("--device")) {
            const auto text = value();
            if (!text || text->isEmpty())
                return bad(QStringLiteral("a value is missing"));
            if (name == QLatin1String("--link"))
                options.link = *text;
            else if (name == QLatin1String("--state"))
                options.state = *text;
            else if (name == QLatin1String("--family"))
                options.family = *text;
            else
                options.deviceNumber = *text;
        } else if (name == QLatin1String("--error-code")) {
            const auto text = value();
            const auto code = text ? atLeast(*text, 1) : std::nullopt;
            if (!code || *code > 254)
                return bad(QStringLiteral("an error code 1..254 is needed"));
            options.errorCode = static_cast<uint8_t>(*code);
        } else if (name == QLatin1String("--fault-percent")) {
            const auto text = value();
            const auto number = text ? atLeast(*text, 0) : std::nullopt;
            if (!number || *number > 100)
                return bad(QStringLiteral("a percentage, 0 to 100, is needed"));
            options.faultPercent = *number;
        } else if (name == QLatin1String("--deaf-after")) {
            const auto text = value();
            const auto number = text ? atLeast(*text, 0) : std::nullopt;
            if (!number)
                return bad(QStringLiteral("a number of bytes, 0 or more, is needed"));
            options.deafAfterBytes = *number;
        } else if (name == QLatin1String("--blocks") || name == QLatin1String("--seed") ||
                   name == QLatin1String("--bad-checksum") ||
                   name == QLatin1String("--drop-byte") || name == QLatin1String("--bad-echo") ||
                   name == QLatin1String("--extra-byte") ||
                   name == QLatin1String("--late-answer") || name == QLatin1String("--late-ms") ||
                   name == QLatin1String("--hang-up-after") ||
                   name == QLatin1String("--baud-throttle") ||
                   name == QLatin1String("--fault-seed")) {
            const auto text = value();
            const auto number = text ? positive(*text) : std::nullopt;
            if (!number)
                return bad(QStringLiteral("a positive number is needed"));
            if (name == QLatin1String("--blocks"))
                options.blocks = *number;
            else if (name == QLatin1String("--seed"))
                options.seed = static_cast<unsigned>(*number);
            else if (name == QLatin1String("--bad-checksum"))
                options.badChecksumAnswers.insert(*number);
            else if (name == QLatin1String("--drop-byte"))
                options.dropByteAnswers.insert(*number);
            else if (name == QLatin1String("--bad-echo"))
                options.badEchoAnswers.insert(*number);
            else if (name == QLatin1String("--extra-byte"))
                options.extraByteAnswers.insert(*number);
            else if (name == QLatin1String("--late-answer"))
                options.lateAnswers.insert(*number);
            else if (name == QLatin1String("--late-ms"))
                options.lateMs = *number;
            else if (name == QLatin1String("--hang-up-after"))
                options.hangUpAfterAnswer = *number;
            else if (name == QLatin1String("--fault-seed"))
                options.faultSeed = static_cast<unsigned>(*number);
            else
                options.baudThrottle = *number;
        } else {
            return bad(QStringLiteral("unknown option"));
        }
    }
    if (options.family && *options.family != QLatin1String("block") &&
        *options.family != QLatin1String("hex"))
        return Failure{QStringLiteral("--family: block or hex")};
    if (options.wear && (options.wearUntil || options.wearLive))
        return Failure{QStringLiteral("--wear and --wear-until exclude each other")};
    if (options.blocks < 30 || options.blocks > 65535)
        return Failure{QStringLiteral("--blocks: 30 to 65535")};
    static const QRegularExpression deviceForm(QStringLiteral("^[A-Z][0-9]{4}$"));
    if (!deviceForm.match(options.deviceNumber).hasMatch())
        return Failure{QStringLiteral("--device: a capital letter and four digits")};
    return options;
}

LineFaults lineFaultsOf(const SimOptions& options) {
    LineFaults faults{options.extraByteAnswers, options.lateAnswers, options.lateMs,
                      options.deafAfterBytes, options.hangUpAfterAnswer};
    if (options.faultPercent > 0)
        faults.damage = randomLineDamage(options.faultSeed, options.faultPercent);
    return faults;
}

} // namespace diurna::sim
