/*
 * Checks FHIR bundles held as JSON for tests. bundleProblems reports every reference that matches
 * no entry's fullUrl. For each blood-pressure Observation it also reports a missing vital-signs
 * category, effectiveDateTime or subject, and either of two LOINC components that is not a numeric
 * mm[Hg] quantity. Each problem is a line of text prefixed with the observation id. The other
 * helpers count blood pressures by status, find an observation by code and read one component's
 * value. The last runs an optional node script as a schema validator.
 */
#include "BundleChecks.h"

#include <QProcess>
#include <QSet>

namespace diurna::test {
namespace {

const QString kLoinc = QStringLiteral("http://loinc.org");

// Returns true when any entry of the concept's "coding" array matches both system and code. A
// missing array reads as empty, which gives false.
bool hasCoding(const QJsonObject& concept_, const QString& system, const QString& code) {
    for (const QJsonValue& coding : concept_[QStringLiteral("coding")].toArray())
        if (coding[QStringLiteral("system")].toString() == system &&
            coding[QStringLiteral("code")].toString() == code)
            return true;
    return false;
}

bool isBloodPressure(const QJsonObject& resource) {
    return resource[QStringLiteral("resourceType")] == QStringLiteral("Observation") &&
           hasCoding(resource[QStringLiteral("code")].toObject(), kLoinc,
                     QStringLiteral("85354-9"));
}

// Every {"reference": ...} anywhere below `value`.
void collectReferences(const QJsonValue& value, QStringList& into) {
    // A string under the key "reference" is collected and not descended into. A non-string
    // "reference" is searched like any other value, and scalars end the recursion.
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collectReferences(item, into);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == QStringLiteral("reference") && it.value().isString())
                into << it.value().toString();
            else
                collectReferences(it.value(), into);
        }
    }
}

// Only the first component carrying the code is judged. It passes, returning an empty string, only
// with the UCUM system, code mm[Hg] and a numeric value. A value written as the string "120" fails
// the isDouble check.
QString pressureComponentProblem(const QJsonObject& observation, const QString& code) {
    for (const QJsonValue& component : observation[QStringLiteral("component")].toArray()) {
        if (!hasCoding(component[QStringLiteral("code")].toObject(), kLoinc, code))
            continue;
        const QJsonObject quantity = component[QStringLiteral("valueQuantity")].toObject();
        if (quantity[QStringLiteral("system")] != QStringLiteral("http://unitsofmeasure.org") ||
            quantity[QStringLiteral("code")] != QStringLiteral("mm[Hg]") ||
            !quantity[QStringLiteral("value")].isDouble())
            return QStringLiteral("component %1 is not a value in mm[Hg]").arg(code);
        return {};
    }
    return QStringLiteral("no component %1").arg(code);
}

} // namespace

QJsonArray resourcesOf(const QJsonObject& bundle) {
    QJsonArray resources;
    // An entry with no "resource" adds an undefined value, which later reads as an empty object
    // through toObject().
    for (const QJsonValue& entry : bundle[QStringLiteral("entry")].toArray())
        resources.append(entry[QStringLiteral("resource")]);
    return resources;
}

// References are compared as exact text with fullUrl, so a relative "Patient/1" counts as
// unresolved unless some fullUrl is that same string. An entry without fullUrl adds an empty
// string to the set.
QStringList bundleProblems(const QJsonObject& bundle) {
    QStringList problems;
    QSet<QString> urls;
    for (const QJsonValue& entry : bundle[QStringLiteral("entry")].toArray())
        urls.insert(entry[QStringLiteral("fullUrl")].toString());
    QStringList references;
    // The search covers the whole entry array, so references inside "request" or other
    // non-resource parts are checked too.
    collectReferences(bundle[QStringLiteral("entry")], references);
    for (const QString& reference : references)
        if (!urls.contains(reference))
            problems << QStringLiteral("unresolved reference ") + reference;
    for (const QJsonValue& value : resourcesOf(bundle)) {
        const QJsonObject resource = value.toObject();
        if (!isBloodPressure(resource))
            continue;
        const QString id = resource[QStringLiteral("id")].toString();
        bool vitalSigns = false;
        // Once a vital-signs coding is found, the || skips hasCoding for the remaining categories.
        for (const QJsonValue& category : resource[QStringLiteral("category")].toArray())
            vitalSigns =
                vitalSigns ||
                hasCoding(
                    category.toObject(),
                    QStringLiteral("http://terminology.hl7.org/CodeSystem/observation-category"),
                    QStringLiteral("vital-signs"));
        if (!vitalSigns)
            problems << id + QStringLiteral(": no vital-signs category");
        if (!resource[QStringLiteral("effectiveDateTime")].isString())
            problems << id + QStringLiteral(": no effectiveDateTime");
        if (!resource[QStringLiteral("subject")].isObject())
            problems << id + QStringLiteral(": no subject");
        // Each of the two codes is checked on its own, so an observation missing both gets two
        // lines.
        for (const QString& code : {QStringLiteral("8480-6"), QStringLiteral("8462-4")})
            if (const QString problem = pressureComponentProblem(resource, code);
                !problem.isEmpty())
                problems << id + QStringLiteral(": ") + problem;
    }
    return problems;
}

int bloodPressuresWith(const QJsonObject& bundle, const QString& status) {
    int count = 0;
    for (const QJsonValue& value : resourcesOf(bundle))
        if (isBloodPressure(value.toObject()) && value[QStringLiteral("status")] == status)
            ++count;
    return count;
}

// Matches the code in any system on any resource type and returns the first match in entry order.
std::optional<QJsonObject> observationCoded(const QJsonObject& bundle, const QString& code) {
    for (const QJsonValue& value : resourcesOf(bundle))
        for (const QJsonValue& coding :
             value[QStringLiteral("code")][QStringLiteral("coding")].toArray())
            if (coding[QStringLiteral("code")].toString() == code)
                return value.toObject();
    return std::nullopt;
}

std::optional<double> componentValue(const QJsonObject& observation, const QString& code) {
    for (const QJsonValue& component : observation[QStringLiteral("component")].toArray())
        if (hasCoding(component[QStringLiteral("code")].toObject(), kLoinc, code))
            return component[QStringLiteral("valueQuantity")][QStringLiteral("value")].toDouble();
    return std::nullopt;
}

// Returns nullopt when DIURNA_FHIR_VALIDATOR is unset, so callers can skip the check. node gets
// the script and the path and is given up to 120 seconds. A timeout or a failure to start gives a
// failing verdict with Qt's error text. Otherwise the verdict passes only on a normal exit with
// code 0, with stdout followed by stderr as its text.
std::optional<SchemaVerdict> validateAgainstSchema(const QString& path) {
    const QString script = qEnvironmentVariable("DIURNA_FHIR_VALIDATOR");
    if (script.isEmpty())
        return std::nullopt;
    QProcess node;
    node.start(QStringLiteral("node"), {script, path});
    if (!node.waitForFinished(120'000))
        return SchemaVerdict{false, QStringLiteral("node did not finish: ") + node.errorString()};
    const QString output =
        QString::fromUtf8(node.readAllStandardOutput() + node.readAllStandardError());
    return SchemaVerdict{node.exitStatus() == QProcess::NormalExit && node.exitCode() == 0, output};
}

} // namespace diurna::test
