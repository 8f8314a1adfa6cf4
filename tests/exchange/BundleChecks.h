#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace diurna::test {

// The resources of a bundle's entries.
QJsonArray resourcesOf(const QJsonObject& bundle);

// What a schema cannot see: references that name no entry of the bundle, and blood-pressure
// Observations that lack what the core "bp" profile requires (vital-signs category, LOINC
// 85354-9, systolic 8480-6 and diastolic 8462-4 components in mm[Hg], a time). Empty when sound.
QStringList bundleProblems(const QJsonObject& bundle);

// The blood-pressure Observations (LOINC 85354-9) with this status.
int bloodPressuresWith(const QJsonObject& bundle, const QString& status);

// The first Observation whose code has this coding.
std::optional<QJsonObject> observationCoded(const QJsonObject& bundle, const QString& code);

// The value of the component with this code (nullopt when missing).
std::optional<double> componentValue(const QJsonObject& observation, const QString& code);

// The official FHIR R4 schema check that scripts/test installs (DIURNA_FHIR_VALIDATOR): nullopt
// when it is not installed, else its verdict ("valid", or the errors it printed).
struct SchemaVerdict {
    bool valid = false;
    QString output;
};
std::optional<SchemaVerdict> validateAgainstSchema(const QString& path);

} // namespace diurna::test
