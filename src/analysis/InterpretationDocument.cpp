/*
 * Turns an Interpretation, or a list of ComparisonRow values, into Qt JSON for the command line.
 * Small helpers map each optional to its JSON form: a missing number, flag or class becomes JSON
 * null, and a present one keeps its unrounded value. The four key functions give every enum value
 * a fixed camel-case name, and both documents share these names. interpretationDocument nests the
 * fields by topic. comparisonDocument emits one flatter object per row, with the start time as
 * text and the combined ambulatory class in place of the separate hypertension flags.
 */
#include "analysis/InterpretationDocument.h"

#include "analysis/DayCountText.h"

namespace diurna {
namespace {

// A present value becomes a JSON double exactly as computed, with no rounding. nullopt becomes
// JSON null, never 0, so a reader can tell "not enough data" from a true zero.
QJsonValue number(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue();
}

// The same rule holds for flags: nullopt is null rather than false, because an unknown period is
// not a normal one.
QJsonValue flag(const std::optional<bool>& value) {
    return value ? QJsonValue(*value) : QJsonValue();
}

// Maps a present enum value through the given key function, such as dippingClassKey, to its name;
// nullopt gives null. Key is any callable taking T, so a plain function name can be passed.
template <typename T, typename Key> QJsonValue named(const std::optional<T>& value, Key key) {
    return value ? QJsonValue(key(*value)) : QJsonValue();
}

// The sys and dia halves are written independently, so one can be null while the other has a
// value.
QJsonObject pressures(const PressureValues& p) {
    return {{QStringLiteral("sys"), number(p.sys)}, {QStringLiteral("dia"), number(p.dia)}};
}

QJsonObject means(const PeriodMeans& m) {
    return {{QStringLiteral("sys"), number(m.sys)},
            {QStringLiteral("dia"), number(m.dia)},
            {QStringLiteral("pulse"), number(m.pulse)},
            {QStringLiteral("pulsePressure"), number(m.pulsePressure)}};
}

// Reasons are written as an array of key names, in the order recordingQuality pushed them, so a
// sufficient recording gives an empty array. The counts are plain integers, and validShare is null
// when no reading was expected.
QJsonObject quality(const RecordingQuality& q) {
    QJsonArray reasons;
    for (QualityReason reason : q.reasons)
        reasons.append(qualityReasonKey(reason));
    return {{QStringLiteral("expected"), q.expected},
            {QStringLiteral("valid"), q.valid},
            {QStringLiteral("validShare"), number(q.validShare)},
            {QStringLiteral("awakeValid"), q.awakeValid},
            {QStringLiteral("asleepValid"), q.asleepValid},
            {QStringLiteral("sufficient"), q.sufficient},
            {QStringLiteral("reasons"), reasons}};
}

} // namespace

// These names are the stable keys of the JSON documents, so changing one changes the output
// format. The switch has a case for every enumerator, so the trailing return is reached only for a
// value outside the enum.
QString qualityReasonKey(QualityReason reason) {
    switch (reason) {
    case QualityReason::NoValidReadings:
        return QStringLiteral("noValidReadings");
    case QualityReason::SingleReading:
        return QStringLiteral("singleReading");
    case QualityReason::LowValidShare:
        return QStringLiteral("lowValidShare");
    case QualityReason::NoAwakeReadings:
        return QStringLiteral("noAwakeReadings");
    case QualityReason::FewAwakeReadings:
        return QStringLiteral("fewAwakeReadings");
    case QualityReason::NoAsleepReadings:
        return QStringLiteral("noAsleepReadings");
    case QualityReason::FewAsleepReadings:
        return QStringLiteral("fewAsleepReadings");
    }
    return {};
}

QString dippingClassKey(DippingClass dippingClass) {
    switch (dippingClass) {
    case DippingClass::ExtremeDipper:
        return QStringLiteral("extremeDipper");
    case DippingClass::Dipper:
        return QStringLiteral("dipper");
    case DippingClass::NonDipper:
        return QStringLiteral("nonDipper");
    case DippingClass::ReverseDipper:
        return QStringLiteral("reverseDipper");
    }
    return {};
}

// The same function names both the untreated and the treated phenotypes. Each enumerator has its
// own key, so the two groups never share a name.
QString phenotypeKey(OfficePhenotype phenotype) {
    switch (phenotype) {
    case OfficePhenotype::Normotension:
        return QStringLiteral("normotension");
    case OfficePhenotype::WhiteCoat:
        return QStringLiteral("whiteCoat");
    case OfficePhenotype::Masked:
        return QStringLiteral("masked");
    case OfficePhenotype::Sustained:
        return QStringLiteral("sustained");
    case OfficePhenotype::Controlled:
        return QStringLiteral("controlled");
    case OfficePhenotype::WhiteCoatUncontrolled:
        return QStringLiteral("whiteCoatUncontrolled");
    case OfficePhenotype::MaskedUncontrolled:
        return QStringLiteral("maskedUncontrolled");
    case OfficePhenotype::SustainedUncontrolled:
        return QStringLiteral("sustainedUncontrolled");
    }
    return {};
}

// Only comparisonDocument uses this function; interpretationDocument writes the separate
// hypertension flags instead of the combined class.
QString ambulatoryClassKey(AmbulatoryClass ambulatoryClass) {
    switch (ambulatoryClass) {
    case AmbulatoryClass::Normotension:
        return QStringLiteral("normotension");
    case AmbulatoryClass::Hypertension:
        return QStringLiteral("hypertension");
    case AmbulatoryClass::IsolatedNocturnalHypertension:
        return QStringLiteral("isolatedNocturnalHypertension");
    }
    return {};
}

// Groups the flat Interpretation fields into nested objects by topic: the four period means under
// means; ratio, fall per cent and class under dipping; the two surges under morningSurge; and the
// spreads under variability, with the three period SDs in their own sd object. Every optional
// passes through number, flag or named, so a missing value appears as null rather than being
// dropped, and every key is present in every document.
QJsonObject interpretationDocument(const Interpretation& r) {
    const HypertensionFindings& h = r.hypertension;
    const OfficeComparison& o = r.office;
    return {
        {QStringLiteral("examination"), r.examination},
        {QStringLiteral("guideline"), guidelineKey(r.guideline)},
        {QStringLiteral("quality"), quality(r.quality)},
        {QStringLiteral("hours"), QJsonObject{{QStringLiteral("awake"), number(r.hoursAwake)},
                                              {QStringLiteral("asleep"), number(r.hoursAsleep)}}},
        {QStringLiteral("means"),
         QJsonObject{
             {QStringLiteral("twentyFourHours"), means(r.twentyFourHours)},
             {QStringLiteral("awake"), means(r.awake)},
             {QStringLiteral("asleep"), means(r.asleep)},
             {QStringLiteral("twentyFourHoursWeighted"), means(r.twentyFourHoursWeighted)}}},
        {QStringLiteral("hypertension"),
         QJsonObject{{QStringLiteral("twentyFourHours"), flag(h.twentyFourHours)},
                     {QStringLiteral("awake"), flag(h.awake)},
                     {QStringLiteral("asleep"), flag(h.asleep)},
                     {QStringLiteral("isolatedNocturnal"), flag(h.isolatedNocturnal)},
                     {QStringLiteral("officeIsolatedSystolic"), flag(h.officeIsolatedSystolic)}}},
        {QStringLiteral("dipping"),
         QJsonObject{{QStringLiteral("ratio"), pressures(r.dippingRatio)},
                     {QStringLiteral("fallPercent"), pressures(r.nightFallPercent)},
                     {QStringLiteral("class"), named(r.dippingClass, dippingClassKey)}}},
        {QStringLiteral("morningSurge"),
         QJsonObject{{QStringLiteral("sleepTrough"), number(r.sleepTroughSurge)},
                     {QStringLiteral("preWaking"), number(r.preWakingSurge)}}},
        {QStringLiteral("variability"),
         QJsonObject{
             {QStringLiteral("sd"),
              QJsonObject{{QStringLiteral("twentyFourHours"), pressures(r.sdTwentyFourHours)},
                          {QStringLiteral("awake"), pressures(r.sdAwake)},
                          {QStringLiteral("asleep"), pressures(r.sdAsleep)}}},
             {QStringLiteral("weightedSd"), pressures(r.weightedSd)},
             {QStringLiteral("arv"), pressures(r.arv)},
             {QStringLiteral("cv"), pressures(r.cv)}}},
        {QStringLiteral("aasi"), number(r.aasi)},
        {QStringLiteral("office"),
         QJsonObject{{QStringLiteral("readings"), o.readings},
                     {QStringLiteral("sys"), number(o.sys)},
                     {QStringLiteral("dia"), number(o.dia)},
                     {QStringLiteral("treated"), o.treated},
                     {QStringLiteral("phenotype"), named(o.phenotype, phenotypeKey)}}},
    };
}

// Writes one object per row, in the order of rows, so an empty vector gives an empty array. A row
// carries only summary fields: the three plain period means (no weighted one), the dipping ratio
// and class, the guideline class and the phenotype.
QJsonArray comparisonDocument(const std::vector<ComparisonRow>& rows) {
    QJsonArray array;
    for (const ComparisonRow& row : rows) {
        // A start of zero or less is written as null. Otherwise dayCountText renders the day count
        // in yyyy-MM-dd HH:mm form.
        array.append(QJsonObject{
            {QStringLiteral("examination"), row.vizsAz},
            {QStringLiteral("number"), row.number},
            {QStringLiteral("start"),
             row.start > 0 ? QJsonValue(dayCountText(row.start, QStringLiteral("yyyy-MM-dd HH:mm")))
                           : QJsonValue()},
            {QStringLiteral("guideline"), guidelineKey(row.guideline)},
            {QStringLiteral("quality"), quality(row.quality)},
            {QStringLiteral("means"),
             QJsonObject{{QStringLiteral("twentyFourHours"), means(row.twentyFourHours)},
                         {QStringLiteral("awake"), means(row.awake)},
                         {QStringLiteral("asleep"), means(row.asleep)}}},
            {QStringLiteral("dipping"),
             QJsonObject{{QStringLiteral("ratio"), pressures(row.dippingRatio)},
                         {QStringLiteral("class"), named(row.dippingClass, dippingClassKey)}}},
            {QStringLiteral("guidelineClass"), named(row.guidelineClass, ambulatoryClassKey)},
            {QStringLiteral("phenotype"), named(row.phenotype, phenotypeKey)},
        });
    }
    return array;
}

} // namespace diurna
