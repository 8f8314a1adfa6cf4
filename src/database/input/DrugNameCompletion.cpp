/*
 * The catalogue name replaces the typed prefix in its own spelling. For example, "asp" with
 * "ASPIRIN" gives start 3 and length 4.
 */
#include "database/input/DrugNameCompletion.h"

namespace diurna {

DrugNameCompletion completeDrugName(const QString& prefix, const std::optional<QString>& found) {
    const auto size = static_cast<int>(prefix.size());
    if (found && found->size() >= prefix.size() &&
        found->left(prefix.size()).toUpper() == prefix.toUpper())
        return {*found, size, static_cast<int>(found->size()) - size};
    return {prefix, size, 0};
}

} // namespace diurna
