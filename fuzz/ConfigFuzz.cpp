// The configuration parser on arbitrary bytes, plain and as the scrambled Init.dat. A text that
// parses must survive every query and a change, and what it writes must parse again to the same
// values.

#include "frame/IniDocument.h"
#include "frame/Scrambler.h"

#include <cstdint>
#include <cstdlib>

using namespace diurna;

namespace {

void exercise(const QByteArray& text) {
    auto parsed = IniDocument::parse(text);
    if (!parsed)
        return;
    IniDocument& document = *parsed;
    const QStringList sections = document.sections();
    for (const QString& section : sections)
        for (const QString& key : document.keys(section))
            (void)document.value(section, key);
    const QString section = sections.isEmpty() ? QStringLiteral("NEW") : sections.first();
    document.setValue(section, QStringLiteral("FuzzKey"), QStringLiteral("value"));
    document.setValue(QStringLiteral("FuzzSection"), QStringLiteral("Key"), QStringLiteral("x"));
    const auto again = IniDocument::parse(document.toText());
    if (!again)
        std::abort();
    if (again->value(section, QStringLiteral("FuzzKey")) != QStringLiteral("value") ||
        again->value(QStringLiteral("FuzzSection"), QStringLiteral("Key")) != QStringLiteral("x"))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    exercise(data[0] & 1 ? xorBytes(bytes, data[0]) : bytes);
    return 0;
}
