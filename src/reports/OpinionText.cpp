#include "reports/OpinionText.h"

namespace diurna {
namespace {

constexpr QChar kStampMark{0x00A0};

} // namespace

QString opinionText(const QString& conclusion) {
    if (conclusion.isEmpty())
        return {};
    QString normalised = conclusion;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = normalised.split(QLatin1Char('\n'));
    if (lines.size() >= 2) {
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            if (lines[i].startsWith(kStampMark)) {
                lines = lines.mid(i);
                break;
            }
        }
    }
    QString text;
    for (const QString& line : lines)
        text += QLatin1Char(' ') + line;
    return text;
}

} // namespace diurna
