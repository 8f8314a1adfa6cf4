#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace diurna {

// The arguments as one text, each followed by one blank: the form handed to a running copy and
// kept in [IMPORT] StartFile.
QString joinArguments(const QStringList& arguments);

// What the arguments of the first copy ask for.
struct StartRequest {
    enum class Kind {
        Nothing,      // no arguments
        ExchangeFile, // import `joined` (an exchange file, .vsf or .vsc in any case)
        Host,         // a host program started us and waits on `hostNumber`
        Unusable,     // neither an exchange file nor a decimal host number; ignored
    };
    Kind kind = Kind::Nothing;
    QString joined;
    std::optional<quint64> hostNumber;
};

StartRequest classifyArguments(const QStringList& arguments);

} // namespace diurna
