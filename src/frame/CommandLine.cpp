/*
 * Turns the program's arguments into one joined text and decides from it what the first copy was
 * asked to do.
 */
#include "frame/CommandLine.h"

namespace diurna {

QString joinArguments(const QStringList& arguments) {
    QString joined;
    for (const QString& argument : arguments)
        joined += argument + QLatin1Char(' ');
    return joined;
}

StartRequest classifyArguments(const QStringList& arguments) {
    StartRequest request;
    if (arguments.isEmpty())
        return request;
    request.joined = joinArguments(arguments);
    // The three characters before the final blank: the extension of the last argument.
    const QString extension = request.joined.chopped(1).right(3).toLower();
    // For {"a.VSF"} the joined text "a.VSF " gives "vsf", so any case matches; a last argument
    // shorter than three characters takes the blank and text before it.
    if (extension == QLatin1String("vsf") || extension == QLatin1String("vsc")) {
        request.kind = StartRequest::Kind::ExchangeFile;
        return request;
    }
    bool isNumber = false;
    // Only the first argument is read, as a decimal number.
    const quint64 number = arguments.front().toULongLong(&isNumber, 10);
    if (isNumber) {
        request.kind = StartRequest::Kind::Host;
        request.hostNumber = number;
    } else {
        request.kind = StartRequest::Kind::Unusable;
    }
    return request;
}

} // namespace diurna
