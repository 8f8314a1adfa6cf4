#include "exchange/FhirBundle.h"

#include "analysis/EventCode.h"
#include "analysis/ExaminationStatistics.h"
#include "analysis/InterpretationDocument.h"
#include "analysis/InterpretationEngine.h"
#include "analysis/InterpretationReader.h"
#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "database/DayCount.h"
#include "database/input/BirthDateLayout.h"
#include "exchange/ExportSource.h"
#include "exchange/ExportTime.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace diurna {
namespace {

const QString kLoinc = QStringLiteral("http://loinc.org");
const QString kUcum = QStringLiteral("http://unitsofmeasure.org");
const QString kCategorySystem =
    QStringLiteral("http://terminology.hl7.org/CodeSystem/observation-category");
const QString kInterpretationSystem =
    QStringLiteral("http://terminology.hl7.org/CodeSystem/v3-ObservationInterpretation");
const QString kBpProfile = QStringLiteral("http://hl7.org/fhir/StructureDefinition/bp");
const QString kHeartRateProfile =
    QStringLiteral("http://hl7.org/fhir/StructureDefinition/heartrate");
const QString kTwentyFourHourProfile = QStringLiteral(
    "http://hl7.org/fhir/us/vitals/StructureDefinition/twenty-four-hour-blood-pressure");
// The namespace of the entries' name-based ids.
const QUuid kIdNamespace = QUuid(QStringLiteral("{5d1f0f0e-6c3a-4f4e-9a51-0d5c8e2b7a31}"));

struct Ids {
    QString id;
    QString fullUrl;
};

Ids idsOf(const QString& name) {
    const QString uuid = QUuid::createUuidV5(kIdNamespace, name).toString(QUuid::WithoutBraces);
    return {uuid, QStringLiteral("urn:uuid:") + uuid};
}

QJsonObject reference(const Ids& ids) {
    return QJsonObject{{QStringLiteral("reference"), ids.fullUrl}};
}

QJsonObject coding(const QString& system, const QString& code, const QString& display = {}) {
    QJsonObject object{{QStringLiteral("system"), system}, {QStringLiteral("code"), code}};
    if (!display.isEmpty())
        object.insert(QStringLiteral("display"), display);
    return object;
}

QJsonObject codeableConcept(const QJsonArray& codings, const QString& text = {}) {
    QJsonObject object{{QStringLiteral("coding"), codings}};
    if (!text.isEmpty())
        object.insert(QStringLiteral("text"), text);
    return object;
}

QJsonObject loinc(const QString& code, const QString& display) {
    return codeableConcept({coding(kLoinc, code, display)}, display);
}

QJsonObject own(const QString& code, const QString& display) {
    return codeableConcept({coding(kDiurnaCodeSystem, code, display)}, display);
}

QJsonArray vitalSigns() {
    return {codeableConcept(
        {coding(kCategorySystem, QStringLiteral("vital-signs"), QStringLiteral("Vital Signs"))},
        QStringLiteral("Vital Signs"))};
}

QJsonObject quantity(double value, const QString& unit, const QString& code) {
    return {{QStringLiteral("value"), value},
            {QStringLiteral("unit"), unit},
            {QStringLiteral("system"), kUcum},
            {QStringLiteral("code"), code}};
}

QJsonObject pressureQuantity(double value) {
    return quantity(value, QStringLiteral("mmHg"), QStringLiteral("mm[Hg]"));
}

QJsonObject pressureComponent(const QString& code, const QString& display, double value) {
    return {{QStringLiteral("code"), loinc(code, display)},
            {QStringLiteral("valueQuantity"), pressureQuantity(value)}};
}

QJsonObject entry(const Ids& ids, QJsonObject resource) {
    resource.insert(QStringLiteral("id"), ids.id);
    return {{QStringLiteral("fullUrl"), ids.fullUrl}, {QStringLiteral("resource"), resource}};
}

QJsonObject profiled(const QString& profile) {
    return {{QStringLiteral("profile"), QJsonArray{profile}}};
}

// What every entry of one examination shares: who, by whom, with what, and the time offset.
struct Context {
    const ExportSource& source;
    Ids patient;
    Ids practitioner;
    Ids device;
    QString time(double dayCount) const { return isoDateTime(dayCount, source.utcOffset); }
};

QJsonObject observation(const Context& context, const QString& status) {
    return {{QStringLiteral("resourceType"), QStringLiteral("Observation")},
            {QStringLiteral("status"), status},
            {QStringLiteral("subject"), reference(context.patient)},
            {QStringLiteral("performer"), QJsonArray{reference(context.practitioner)}}};
}

QJsonObject humanName(const Row& row) {
    QJsonObject name{{QStringLiteral("use"), QStringLiteral("official")}};
    const QString family = row.text(u"VezetekNev").trimmed();
    const QString given = row.text(u"KeresztNev").trimmed();
    if (!family.isEmpty())
        name.insert(QStringLiteral("family"), family);
    if (!given.isEmpty())
        name.insert(QStringLiteral("given"), QJsonArray{given});
    return name;
}

QJsonObject identifier(const QString& kind, const QString& value) {
    return {{QStringLiteral("type"), QJsonObject{{QStringLiteral("text"), kind}}},
            {QStringLiteral("value"), value}};
}

QJsonObject patientResource(const Row& patient) {
    QJsonObject resource{{QStringLiteral("resourceType"), QStringLiteral("Patient")},
                         {QStringLiteral("name"), QJsonArray{humanName(patient)}}};
    const QString number = patient.text(u"Tajszam").trimmed();
    if (!number.isEmpty())
        resource.insert(
            QStringLiteral("identifier"),
            QJsonArray{identifier(QStringLiteral("Patient identification number"), number)});
    if (!patient.isNull(u"Neme"))
        resource.insert(QStringLiteral("gender"),
                        patient.flag(u"Neme") ? QStringLiteral("male") : QStringLiteral("female"));
    const double born = patient.dayCount(u"Szuldat");
    if (!isMissingBirthDate(born, patient.isNull(u"Szuldat")))
        resource.insert(QStringLiteral("birthDate"),
                        fromDayCount(born).date().toString(Qt::ISODate));
    return resource;
}

QJsonObject practitionerResource(const Row& physician) {
    QJsonObject resource{{QStringLiteral("resourceType"), QStringLiteral("Practitioner")},
                         {QStringLiteral("name"), QJsonArray{humanName(physician)}}};
    const QString stamp = physician.text(u"Pecsetszam").trimmed();
    if (!stamp.isEmpty())
        resource.insert(QStringLiteral("identifier"),
                        QJsonArray{identifier(QStringLiteral("Stamp number"), stamp)});
    return resource;
}

// The database keeps the monitor's family only: no model or serial number is made up.
QJsonObject deviceResource(const Context& context) {
    QString family = context.source.examination.text(u"MuszTipus").trimmed();
    if (family.isEmpty())
        family = QStringLiteral("unknown");
    return {{QStringLiteral("resourceType"), QStringLiteral("Device")},
            {QStringLiteral("deviceName"),
             QJsonArray{
                 QJsonObject{{QStringLiteral("name"), QStringLiteral("Monitor family ") + family},
                             {QStringLiteral("type"), QStringLiteral("other")}}}},
            {QStringLiteral("type"),
             QJsonObject{
                 {QStringLiteral("text"), QStringLiteral("Ambulatory blood pressure monitor")}}},
            {QStringLiteral("patient"), reference(context.patient)}};
}

bool holdsReading(const Row& row) {
    const int event = row.integer(u"Esemeny");
    return event == EventCode::Automatic || event == EventCode::Manual;
}

void addNote(QJsonObject& resource, const Row& row) {
    const QString comment = row.text(u"Megjegyzes").trimmed();
    if (!comment.isEmpty())
        resource.insert(QStringLiteral("note"),
                        QJsonArray{QJsonObject{{QStringLiteral("text"), comment}}});
}

QJsonObject bloodPressure(const Context& context, const Row& row, const QString& status) {
    QJsonObject resource = observation(context, status);
    resource.insert(QStringLiteral("meta"), profiled(kBpProfile));
    resource.insert(QStringLiteral("category"), vitalSigns());
    resource.insert(
        QStringLiteral("code"),
        codeableConcept({coding(kLoinc, QStringLiteral("85354-9"),
                                QStringLiteral("Blood pressure panel with all children optional"))},
                        QStringLiteral("Blood pressure")));
    resource.insert(QStringLiteral("effectiveDateTime"), context.time(row.dayCount(u"MeresIdo")));
    resource.insert(QStringLiteral("device"), reference(context.device));
    QJsonArray components{
        pressureComponent(QStringLiteral("8480-6"), QStringLiteral("Systolic blood pressure"),
                          row.integer(u"Systole")),
        pressureComponent(QStringLiteral("8462-4"), QStringLiteral("Diastolic blood pressure"),
                          row.integer(u"Diastole"))};
    if (!row.isNull(u"MAP") && row.integer(u"MAP") > 0)
        components.append(pressureComponent(
            QStringLiteral("8478-0"), QStringLiteral("Mean blood pressure"), row.integer(u"MAP")));
    resource.insert(QStringLiteral("component"), components);
    addNote(resource, row);
    return resource;
}

QJsonObject heartRate(const Context& context, const Row& row, const QString& status,
                      const Ids& pressure) {
    QJsonObject resource = observation(context, status);
    resource.insert(QStringLiteral("meta"), profiled(kHeartRateProfile));
    resource.insert(QStringLiteral("category"), vitalSigns());
    resource.insert(QStringLiteral("code"),
                    loinc(QStringLiteral("8867-4"), QStringLiteral("Heart rate")));
    resource.insert(QStringLiteral("effectiveDateTime"), context.time(row.dayCount(u"MeresIdo")));
    resource.insert(QStringLiteral("device"), reference(context.device));
    resource.insert(
        QStringLiteral("valueQuantity"),
        quantity(row.integer(u"Pulzus"), QStringLiteral("beats/minute"), QStringLiteral("/min")));
    resource.insert(QStringLiteral("derivedFrom"), QJsonArray{reference(pressure)});
    return resource;
}

// The time from the first to the last reading.
std::optional<QJsonObject> readingPeriod(const Context& context) {
    std::optional<double> first, last;
    for (const Row& row : context.source.measurements) {
        if (!holdsReading(row))
            continue;
        const double time = row.dayCount(u"MeresIdo");
        if (!first)
            first = time;
        last = time;
    }
    if (!first)
        return std::nullopt;
    return QJsonObject{{QStringLiteral("start"), context.time(*first)},
                       {QStringLiteral("end"), context.time(*last)}};
}

std::optional<QJsonValue> highOrNormal(const std::optional<bool>& high) {
    if (!high)
        return std::nullopt;
    return QJsonArray{codeableConcept(
        {*high ? coding(kInterpretationSystem, QStringLiteral("H"), QStringLiteral("High"))
               : coding(kInterpretationSystem, QStringLiteral("N"), QStringLiteral("Normal"))})};
}

struct MeanKind {
    QJsonObject code;
    QString profile;
    QString sysCode, sysDisplay, diaCode, diaDisplay;
};

QJsonObject meanObservation(const Context& context, const MeanKind& kind,
                            const StatisticsResult& statistics, const QJsonObject& period,
                            const std::optional<bool>& high) {
    QJsonObject resource = observation(context, QStringLiteral("final"));
    if (!kind.profile.isEmpty())
        resource.insert(QStringLiteral("meta"), profiled(kind.profile));
    resource.insert(QStringLiteral("category"), vitalSigns());
    resource.insert(QStringLiteral("code"), kind.code);
    resource.insert(QStringLiteral("effectivePeriod"), period);
    resource.insert(QStringLiteral("device"), reference(context.device));
    resource.insert(
        QStringLiteral("component"),
        QJsonArray{pressureComponent(kind.sysCode, kind.sysDisplay, statistics.mean.sys),
                   pressureComponent(kind.diaCode, kind.diaDisplay, statistics.mean.dia)});
    if (const auto interpretation = highOrNormal(high))
        resource.insert(QStringLiteral("interpretation"), *interpretation);
    return resource;
}

MeanKind twentyFourHourMean() {
    return {loinc(QStringLiteral("97844-5"), QStringLiteral("Blood pressure panel 24 hour mean")),
            kTwentyFourHourProfile,
            QStringLiteral("8490-5"),
            QStringLiteral("Systolic blood pressure 24 hour mean"),
            QStringLiteral("8472-3"),
            QStringLiteral("Diastolic blood pressure 24 hour mean")};
}

// LOINC has no awake or asleep mean: its panel of means, with our code naming the period.
MeanKind periodMean(const QString& code, const QString& display) {
    return {codeableConcept(
                {coding(kLoinc, QStringLiteral("96607-7"),
                        QStringLiteral("Blood pressure panel mean systolic and mean diastolic")),
                 coding(kDiurnaCodeSystem, code, display)},
                display),
            QString(),
            QStringLiteral("96608-5"),
            QStringLiteral("Systolic blood pressure mean"),
            QStringLiteral("96609-3"),
            QStringLiteral("Diastolic blood pressure mean")};
}

QJsonObject finding(const Context& context, const QJsonObject& code, const QJsonObject& value,
                    const QJsonArray& derivedFrom, const QJsonObject& period) {
    QJsonObject resource = observation(context, QStringLiteral("final"));
    resource.insert(QStringLiteral("code"), code);
    resource.insert(QStringLiteral("effectivePeriod"), period);
    resource.insert(QStringLiteral("valueCodeableConcept"), value);
    if (!derivedFrom.isEmpty())
        resource.insert(QStringLiteral("derivedFrom"), derivedFrom);
    return resource;
}

QJsonObject qualityFinding(const Context& context, const RecordingQuality& quality,
                           const QJsonObject& period) {
    QJsonObject resource = finding(
        context,
        own(QStringLiteral("recording-quality"), QStringLiteral("Quality of the recording")),
        quality.sufficient ? own(QStringLiteral("sufficient"), QStringLiteral("Sufficient"))
                           : own(QStringLiteral("insufficient"), QStringLiteral("Insufficient")),
        {}, period);
    const auto count = [](const QString& code, const QString& display, int value) {
        return QJsonObject{{QStringLiteral("code"), own(code, display)},
                           {QStringLiteral("valueInteger"), value}};
    };
    QJsonArray components{
        count(QStringLiteral("expected-readings"), QStringLiteral("Expected readings"),
              quality.expected),
        count(QStringLiteral("valid-readings"), QStringLiteral("Valid readings"), quality.valid),
        count(QStringLiteral("awake-valid-readings"), QStringLiteral("Valid awake readings"),
              quality.awakeValid),
        count(QStringLiteral("asleep-valid-readings"), QStringLiteral("Valid asleep readings"),
              quality.asleepValid)};
    if (quality.validShare)
        components.append(
            QJsonObject{{QStringLiteral("code"),
                         own(QStringLiteral("valid-share"), QStringLiteral("Valid share"))},
                        {QStringLiteral("valueQuantity"),
                         quantity(*quality.validShare, QStringLiteral("%"), QStringLiteral("%"))}});
    resource.insert(QStringLiteral("component"), components);
    return resource;
}

void addInterpretation(QJsonArray& entries, const Context& context,
                       const Interpretation& interpretation, const QJsonObject& period,
                       const QJsonArray& means) {
    const QString vizsAz = QString::number(context.source.examination.integer(u"VizsAz"));
    entries.append(entry(idsOf(QStringLiteral("quality/") + vizsAz),
                         qualityFinding(context, interpretation.quality, period)));
    if (interpretation.dippingClass) {
        const QString key = dippingClassKey(*interpretation.dippingClass);
        entries.append(entry(
            idsOf(QStringLiteral("dipping/") + vizsAz),
            finding(context,
                    own(QStringLiteral("dipping-class"), QStringLiteral("Nocturnal dipping class")),
                    own(key, key), means, period)));
    }
    if (const auto ambulatory = ambulatoryClass(interpretation.hypertension)) {
        const QString key = ambulatoryClassKey(*ambulatory);
        QJsonObject resource = finding(context,
                                       own(QStringLiteral("ambulatory-class"),
                                           QStringLiteral("Ambulatory blood pressure class")),
                                       own(key, key), means, period);
        resource.insert(
            QStringLiteral("method"),
            QJsonObject{{QStringLiteral("text"), guidelineKey(interpretation.guideline)}});
        entries.append(entry(idsOf(QStringLiteral("ambulatory/") + vizsAz), resource));
    }
}

} // namespace

QJsonObject fhirBundle(const ExportSource& source, const FhirSummaries& summaries,
                       const QString& timestamp) {
    const QString vizsAz = QString::number(source.examination.integer(u"VizsAz"));
    const Context context{
        source, idsOf(QStringLiteral("patient/") + QString::number(source.patient.key())),
        idsOf(QStringLiteral("practitioner/") + QString::number(source.physician.key())),
        idsOf(QStringLiteral("device/") + vizsAz)};
    QJsonArray entries{entry(context.patient, patientResource(source.patient)),
                       entry(context.practitioner, practitionerResource(source.physician)),
                       entry(context.device, deviceResource(context))};
    for (const Row& row : source.measurements) {
        if (!holdsReading(row))
            continue;
        const QString status =
            row.flag(u"Ervenyes") ? QStringLiteral("final") : QStringLiteral("entered-in-error");
        const QString key = QString::number(row.key());
        const Ids pressure = idsOf(QStringLiteral("bp/") + key);
        entries.append(entry(pressure, bloodPressure(context, row, status)));
        if (!row.isNull(u"Pulzus") && row.integer(u"Pulzus") > 0)
            entries.append(entry(idsOf(QStringLiteral("hr/") + key),
                                 heartRate(context, row, status, pressure)));
    }
    const std::optional<QJsonObject> period = readingPeriod(context);
    QJsonArray means;
    if (period) {
        const std::optional<Interpretation>& interpretation = summaries.interpretation;
        const auto high = [&](std::optional<bool> HypertensionFindings::*which) {
            return interpretation ? interpretation->hypertension.*which : std::nullopt;
        };
        struct Mean {
            const char* name;
            MeanKind kind;
            const StatisticsResult& statistics;
            std::optional<bool> high;
        };
        const Mean all[] = {
            {"mean24h/", twentyFourHourMean(), summaries.twentyFourHours,
             high(&HypertensionFindings::twentyFourHours)},
            {"meanAwake/",
             periodMean(QStringLiteral("awake-mean"), QStringLiteral("Awake mean blood pressure")),
             summaries.awake, high(&HypertensionFindings::awake)},
            {"meanAsleep/",
             periodMean(QStringLiteral("asleep-mean"),
                        QStringLiteral("Asleep mean blood pressure")),
             summaries.asleep, high(&HypertensionFindings::asleep)}};
        for (const Mean& mean : all) {
            if (mean.statistics.noData)
                continue;
            const Ids ids = idsOf(QString::fromLatin1(mean.name) + vizsAz);
            entries.append(entry(
                ids, meanObservation(context, mean.kind, mean.statistics, *period, mean.high)));
            means.append(reference(ids));
        }
        if (interpretation)
            addInterpretation(entries, context, *interpretation, *period, means);
    }
    return {{QStringLiteral("resourceType"), QStringLiteral("Bundle")},
            {QStringLiteral("id"), idsOf(QStringLiteral("bundle/") + vizsAz).id},
            {QStringLiteral("type"), QStringLiteral("collection")},
            {QStringLiteral("timestamp"), timestamp},
            {QStringLiteral("entry"), entries}};
}

namespace {

Expected<QByteArray> bundleBytes(const TDMVesp& db, int vizsAz, Guideline guideline,
                                 const TextLookup& texts) {
    const auto source = loadExportSource(db, vizsAz, texts);
    if (!source)
        return Failure{source.error()};
    try {
        FhirSummaries summaries;
        for (auto [period, into] : {std::pair{AnalysisPeriod::All, &summaries.twentyFourHours},
                                    std::pair{AnalysisPeriod::Awake, &summaries.awake},
                                    std::pair{AnalysisPeriod::Asleep, &summaries.asleep}}) {
            auto statistics = examinationStatistics(db, {vizsAz, period, {}, {}, false});
            if (!statistics)
                return Failure{statistics.error()};
            *into = *statistics;
        }
        auto interpretation = interpretExamination(db, vizsAz, guideline);
        if (interpretation)
            summaries.interpretation = *interpretation;
        const QDateTime now = QDateTime::currentDateTime();
        const QString timestamp = now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate);
        return QJsonDocument(fhirBundle(*source, summaries, timestamp))
            .toJson(QJsonDocument::Indented);
    } catch (const DatabaseError& error) {
        return Failure{texts(1264, "The database could not be read (%1).").arg(error.message())};
    }
}

} // namespace

Outcome WriteFhirBundle(const TDMVesp& db, const QString& path, int vizsAz, Guideline guideline,
                        const TextLookup& texts) {
    return writeExportFile(
        path, [&] { return bundleBytes(db, vizsAz, guideline, texts); },
        [&](const QString& why) {
            return texts(1380, "The FHIR file could not be written (%1).").arg(why);
        });
}

} // namespace diurna
