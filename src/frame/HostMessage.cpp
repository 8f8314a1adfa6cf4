/*
 * Parses and builds the hosted-mode text lines listed in the header.
 */
#include "frame/HostMessage.h"

#include <QList>

namespace diurna {

std::optional<HostMessage> parseHostLine(const QByteArray& line) {
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.isEmpty())
        return std::nullopt;
    // The verb matches in any case; words are split on single spaces, so a doubled space adds an
    // empty word and rejects the line.
    const QByteArray verb = words.front().toUpper();
    if (verb == "4C8" && words.size() == 1)
        return HostMessage{HostMessage::Kind::TakeOver};
    if (verb == "CLOSE" && words.size() <= 2) {
        bool ok = true;
        // CLOSE alone means 0; a parameter that is not a number rejects the line, while any whole
        // number is accepted.
        const int parameter = words.size() == 2 ? words[1].toInt(&ok) : 0;
        if (ok)
            return HostMessage{HostMessage::Kind::Close, parameter};
    }
    return std::nullopt;
}

QByteArray shownLine(quint64 window) {
    return "4CA " + QByteArray::number(window) + " 2\n";
}

QByteArray closeLine() {
    return "CLOSE\n";
}

} // namespace diurna
