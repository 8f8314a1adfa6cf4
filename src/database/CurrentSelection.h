#pragma once

#include <QString>

namespace diurna {

// The current-selection row of this workstation: physician and patient (-1 when none), the
// device family letter and the language file.
struct CurrentSelection {
    int vizsOrvAz = -1;
    int betegAz = -1;
    QString muszTipus = QStringLiteral("D");
    QString lastLanguageDrv;

    bool operator==(const CurrentSelection&) const = default;
};

} // namespace diurna
