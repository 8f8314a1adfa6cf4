#pragma once

#include "analysis/ExaminationComparison.h"
#include "analysis/Interpretation.h"

#include <QJsonArray>
#include <QJsonObject>
#include <vector>

namespace diurna {

// The JSON `interpretation` document of the command line: every number unrounded, null for
// "not enough data".
QJsonObject interpretationDocument(const Interpretation& interpretation);

// The side-by-side table as a JSON array, one object per examination in the rows' order.
QJsonArray comparisonDocument(const std::vector<ComparisonRow>& rows);

// The names the documents give the classes and reasons.
QString qualityReasonKey(QualityReason reason);
QString dippingClassKey(DippingClass dippingClass);
QString phenotypeKey(OfficePhenotype phenotype);
QString ambulatoryClassKey(AmbulatoryClass ambulatoryClass);

} // namespace diurna
