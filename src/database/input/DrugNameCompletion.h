#pragma once

#include <QString>
#include <optional>

namespace diurna {

// What the drug-name field shows while the user types: the whole catalogue name with the
// completed part selected after the typed prefix, or the prefix alone with the caret at its end.
struct DrugNameCompletion {
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;

    bool operator==(const DrugNameCompletion&) const = default;
};

// `found` is the first catalogue name that starts with the prefix, if any; it completes the
// prefix when its first characters equal the prefix in capitals.
DrugNameCompletion completeDrugName(const QString& prefix, const std::optional<QString>& found);

} // namespace diurna
