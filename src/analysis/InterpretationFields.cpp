/*
 * Renders an Interpretation as labelled text lines in the session's language. SectionsBuilder
 * wraps the session's numbered texts and the plain-words lookup, and appends each line to the most
 * recently opened section. interpretationSections opens six sections and fills them in a fixed
 * order. interpretationSummary reuses the builder with one untitled section and returns only its
 * lines. The helpers format optional numbers with a fixed number of decimals and use kNoValue
 * wherever a value is nullopt.
 */
#include "analysis/InterpretationFields.h"

#include "analysis/InterpretationEngine.h"
#include "analysis/InterpretationWords.h"
#include "frame/Session.h"

namespace diurna {
namespace {

// Uses fixed-point form, never exponent form: 131.04 with one decimal gives "131.0".
QString decimal(const std::optional<double>& value, int decimals = 1) {
    return value ? QString::number(*value, 'f', decimals) : kNoValue;
}

// The unit is attached only to a present value, so a missing one shows kNoValue alone.
QString withUnit(const std::optional<double>& value, const QString& unit, int decimals = 1) {
    return value ? decimal(value, decimals) + QLatin1Char(' ') + unit : kNoValue;
}

// "131.0/82.2 mmHg", the unit left out when both are missing.
QString pair(const PressureValues& p, const QString& unit, int decimals = 1) {
    // The whole pair collapses only when both halves are missing. One missing half shows as
    // kNoValue on its side of the slash, and the unit is still appended. An empty unit, as for the
    // ratio, leaves the bare pair.
    if (!p.sys && !p.dia)
        return kNoValue;
    QString text = decimal(p.sys, decimals) + QLatin1Char('/') + decimal(p.dia, decimals);
    return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

// The builder keeps a reference to the session, so it must not outlive it; take moves the
// collected sections out.
class SectionsBuilder {
  public:
    explicit SectionsBuilder(const Session& session) : session_(session) {}

    QString text(int number, const char* english) const { return session_.text(number, english); }
    QString words(const PlainWords& w) const { return inWords(session_, w); }
    // nullopt shows kNoValue, not "no".
    QString yesNo(const std::optional<bool>& value) const {
        if (!value)
            return kNoValue;
        return *value ? text(1043, "yes") : text(1044, "no");
    }
    // Works for any type plainWords accepts, such as DippingClass or OfficePhenotype.
    template <typename T> QString named(const std::optional<T>& value) const {
        return value ? words(plainWords(*value)) : kNoValue;
    }

    void section(const char* name, const QString& title) {
        sections_.push_back({QLatin1String(name), title, {}});
    }
    // section must have been called first, because the line goes into back() of the section list.
    void field(const char* name, const QString& label, const QString& value) {
        sections_.back().fields.push_back({QLatin1String(name), label, value});
    }
    // Moves the sections out, leaving the builder's list moved-from, so call it once, at the end.
    std::vector<InterpretationSection> take() { return std::move(sections_); }

  private:
    const Session& session_;
    std::vector<InterpretationSection> sections_;
};

// After a colon, the verdict lists the reasons joined by "; ", in the order recordingQuality gave
// them. A sufficient recording has no reasons, so its verdict stands alone.
QString qualityText(const RecordingQuality& q, const SectionsBuilder& b) {
    QString verdict = q.sufficient ? b.words(plainWords(InterpretationLine::QualitySufficient))
                                   : b.words(plainWords(InterpretationLine::QualityInsufficient));
    QStringList reasons;
    for (QualityReason reason : q.reasons)
        reasons << b.words(plainWords(reason));
    if (!reasons.isEmpty())
        verdict += QStringLiteral(": ") + reasons.join(QStringLiteral("; "));
    return verdict;
}

// The share is shown to one decimal, or as kNoValue inside the parentheses when nothing was
// expected.
QString readingsText(const RecordingQuality& q, const SectionsBuilder& b) {
    return b.text(1035, "%1 valid of %2 expected (%3 %), %4 awake, %5 asleep")
        .arg(q.valid)
        .arg(q.expected)
        .arg(decimal(q.validShare))
        .arg(q.awakeValid)
        .arg(q.asleepValid);
}

// A missing systolic mean turns the whole line into kNoValue. Otherwise pulse pressure and pulse
// are each formatted on their own, e.g. "131.0/82.2 mmHg, PP 48.8, HR 72.0 /min".
QString meansText(const PeriodMeans& m, const SectionsBuilder& b) {
    if (!m.sys)
        return kNoValue;
    return pair({m.sys, m.dia}, QStringLiteral("mmHg")) + QStringLiteral(", ") + b.text(365, "PP") +
           QLatin1Char(' ') + decimal(m.pulsePressure) + QStringLiteral(", ") + b.text(367, "HR") +
           QLatin1Char(' ') + withUnit(m.pulse, QStringLiteral("/min"));
}

} // namespace

// The names passed to section and field are the object names of the lines. The order of the calls
// sets the order of the sections and lines.
std::vector<InterpretationSection> interpretationSections(const Interpretation& r,
                                                          const Session& session) {
    SectionsBuilder b(session);
    const QString mmHg = QStringLiteral("mmHg");
    const QString percent = QStringLiteral("%");

    b.section("gbRecording", b.text(1033, "Recording"));
    b.field("eiQuality", b.text(1034, "Quality"), qualityText(r.quality, b));
    b.field("eiReadings", b.text(1036, "Readings"), readingsText(r.quality, b));
    // Each half gets its own unit or kNoValue, so a missing period still leaves the other's hours
    // shown.
    b.field("eiHours", b.text(1037, "Hours awake / asleep"),
            withUnit(r.hoursAwake, QStringLiteral("h")) + QStringLiteral(" / ") +
                withUnit(r.hoursAsleep, QStringLiteral("h")));

    b.section("gbMeans", b.text(1038, "Means"));
    b.field("eiMean24", b.text(1039, "24 hours"), meansText(r.twentyFourHours, b));
    b.field("eiMeanAwake", b.text(1040, "Awake"), meansText(r.awake, b));
    b.field("eiMeanAsleep", b.text(1041, "Asleep"), meansText(r.asleep, b));
    b.field("eiMeanWeighted", b.text(1042, "24 hours, weighted by the hours"),
            meansText(r.twentyFourHoursWeighted, b));

    const HypertensionFindings& h = r.hypertension;
    // The title names the guideline in words.
    b.section("gbHypertension",
              b.text(1045, "Hypertension by %1").arg(b.words(plainWords(r.guideline))));
    b.field("eiHigh24", b.words(plainWords(InterpretationLine::HypertensionTwentyFourHours)),
            b.yesNo(h.twentyFourHours));
    b.field("eiHighAwake", b.words(plainWords(InterpretationLine::HypertensionAwake)),
            b.yesNo(h.awake));
    b.field("eiHighAsleep", b.words(plainWords(InterpretationLine::HypertensionAsleep)),
            b.yesNo(h.asleep));
    b.field("eiNocturnal", b.words(plainWords(AmbulatoryClass::IsolatedNocturnalHypertension)),
            b.yesNo(h.isolatedNocturnal));
    b.field("eiOfficeSystolic", b.words(plainWords(InterpretationLine::OfficeIsolatedSystolic)),
            b.yesNo(h.officeIsolatedSystolic));

    b.section("gbDipping", b.text(1046, "Dipping and morning surge"));
    // Ratios take two decimals and no unit, e.g. 0.92/0.88; the fall per cent takes one decimal
    // with %.
    b.field("eiDippingRatio", b.text(1047, "Night-to-day ratio"), pair(r.dippingRatio, {}, 2));
    b.field("eiNightFall", b.text(1048, "Night-time fall"), pair(r.nightFallPercent, percent));
    b.field("eiDippingClass", b.text(1049, "Dipping"), b.named(r.dippingClass));
    b.field("eiSleepTrough", b.text(1050, "Sleep-trough surge"),
            withUnit(r.sleepTroughSurge, mmHg));
    b.field("eiPreWaking", b.text(1051, "Pre-waking surge"), withUnit(r.preWakingSurge, mmHg));

    b.section("gbVariability", b.text(1052, "Variability and stiffness"));
    b.field("eiSd24", b.text(1053, "SD over 24 hours"), pair(r.sdTwentyFourHours, mmHg));
    b.field("eiSdAwake", b.text(1054, "SD awake"), pair(r.sdAwake, mmHg));
    b.field("eiSdAsleep", b.text(1055, "SD asleep"), pair(r.sdAsleep, mmHg));
    b.field("eiWeightedSd", b.text(1056, "Weighted SD"), pair(r.weightedSd, mmHg));
    b.field("eiArv", b.text(1057, "Average real variability"), pair(r.arv, mmHg));
    b.field("eiCv", b.text(1058, "Coefficient of variation"), pair(r.cv, percent));
    // The stiffness index is a bare number to two decimals.
    b.field("eiAasi", b.text(1059, "Arterial stiffness index (AASI)"), decimal(r.aasi, 2));

    const OfficeComparison& o = r.office;
    b.section("gbOffice", b.text(1060, "Office against ambulatory"));
    // With no office readings the whole line is kNoValue. Otherwise the mean pair is followed by
    // the reading count in parentheses.
    b.field("eiOfficeMean", b.text(1061, "Office mean"),
            o.readings == 0 ? kNoValue
                            : pair({o.sys, o.dia}, mmHg) + QStringLiteral(" (") +
                                  b.text(1062, "%1 readings").arg(o.readings) + QLatin1Char(')'));
    // The plain bool converts to an optional, so this line is always yes or no.
    b.field("eiTreated", b.text(1063, "Treated"), b.yesNo(o.treated));
    b.field("eiPhenotype", b.text(1064, "Class"), b.named(o.phenotype));
    return b.take();
}

// Reuses SectionsBuilder with one untitled section and returns that section's four lines.
std::vector<InterpretationField> interpretationSummary(const Interpretation& r,
                                                       const Session& session) {
    SectionsBuilder b(session);
    b.section("gbSummary", {});
    // The quality words here come from texts 1067 and 1068, not from the plain-words verdict of
    // qualityText. The reasons are joined the same way.
    QString quality =
        r.quality.sufficient ? b.text(1067, "Sufficient") : b.text(1068, "Insufficient");
    QStringList reasons;
    for (QualityReason reason : r.quality.reasons)
        reasons << b.words(plainWords(reason));
    if (!reasons.isEmpty())
        quality += QStringLiteral(": ") + reasons.join(QStringLiteral("; "));
    b.field("eiQuality", b.text(1034, "Quality"), quality);
    // The class folds the hypertension findings through ambulatoryClass. It shows kNoValue while a
    // period is unknown and none is high.
    b.field("eiGuidelineClass", b.text(1066, "Class by %1").arg(b.words(plainWords(r.guideline))),
            b.named(ambulatoryClass(r.hypertension)));
    const QString ratio = pair(r.dippingRatio, {}, 2);
    // With a class, the ratio pair follows the class words in parentheses. Without one, only the
    // ratio pair is shown, and it may itself be kNoValue.
    b.field("eiDippingClass", b.text(1049, "Dipping"),
            r.dippingClass
                ? b.named(r.dippingClass) + QStringLiteral(" (") + ratio + QLatin1Char(')')
                : ratio);
    b.field("eiPhenotype", b.text(1060, "Office against ambulatory"), b.named(r.office.phenotype));
    return b.take().front().fields;
}

} // namespace diurna
