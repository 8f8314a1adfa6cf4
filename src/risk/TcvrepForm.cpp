/*
 * Builds the printed content of the CV report for one patient: the header captions and texts, then
 * nested lines for family history, patient history, target organs and laboratory, and the risk
 * line last. PageWriter appends the lines to the page in the order they are called, with section
 * headings marked. prepareFor reads the profile row and the newest laboratory result and passes
 * them to both the line writers and the risk estimate. cvReportHeaderOfSelection fills a header
 * from the current selection, which SetCvReportHeader then stores for prepare.
 */
#include "risk/TcvrepForm.h"

#include "database/DataModule.h"
#include "database/input/BirthDateLayout.h"
#include "frame/Session.h"
#include "risk/LaboratoryItems.h"
#include "risk/RiskFactorRecords.h"
#include "risk/RiskProfileRules.h"

namespace diurna {
namespace {

// Printed for a flag that is not set, a value that was not measured and a missing date.
const QString kNone = QStringLiteral("-");

// Fills the lines of one page from the rows it prints.
class PageWriter {
  public:
    // Holds references, so it must not outlive the session or the line vector it writes to.
    PageWriter(const Session& session, std::vector<CvReportLine>& lines)
        : session_(session), lines_(lines) {}

    QString text(int number, const QString& english) const {
        return session_.text(number, english);
    }
    QString caption(int number, const QString& english) const {
        return text(number, english) + QLatin1Char(':');
    }
    QString yes() const { return text(7, "Yes"); }

    void heading(int level, int number, const QString& english) {
        // The second field marks a heading; a heading has no value and no unit.
        lines_.push_back({level, true, caption(number, english), {}, {}});
    }
    void item(int level, const QString& caption, const QString& value,
              const QString& unit = QString()) {
        lines_.push_back({level, false, caption, value, unit});
    }
    void flag(int level, int number, const QString& english, const Row& profile,
              QStringView column) {
        // A set flag prints the Yes message; any other value prints the dash.
        item(level, caption(number, english), profile.flag(column) ? yes() : kNone);
    }
    // A value that picks one of the messages; any other value leaves the field empty.
    void choice(int level, int number, const QString& english, int value,
                std::initializer_list<std::pair<int, int>> messages) {
        // Starts empty, so a stored value not in the list prints an empty field.
        QString shown;
        for (const auto& [stored, message] : messages) {
            if (stored == value)
                shown = message < 0 ? kNone : text(message, QString());
        }
        item(level, caption(number, english), shown);
    }

  private:
    const Session& session_;
    std::vector<CvReportLine>& lines_;
};

void writeProfile(PageWriter& page, const Row& profile) {
    page.heading(0, 93, "Family history");
    page.flag(1, 94, "Early cardiovascular disease (women < 65, men < 55 years)", profile,
              u"Korai_cardiovasc_betegseg");
    page.flag(1, 95, "Hypertension", profile, u"Hypertinia");
    page.flag(1, 96, "Diabetes", profile, u"Csaladi_diabetes");

    page.heading(0, 47, "Patient history");
    // Each group prints a heading at level 1, its kinds at level 2 and then its free-text Other
    // line.
    for (const DiseaseGroup& group : diseaseGroups()) {
        page.heading(1, group.caption, group.englishCaption);
        for (int i = 0; i < group.kindColumns.size(); ++i) {
            page.flag(2, group.kindCaptions[i], group.englishKindCaptions[i], profile,
                      group.kindColumns[i]);
        }
        page.item(2, page.caption(148, "Other"), profile.text(group.other()));
    }
    page.flag(1, 113, "Peripheral vascular disease", profile, u"Periferias_erbet");
    // The values follow kNoDiabetes: -1 prints the dash, 0 and 1 print the two type messages.
    page.choice(1, 110, "Diabetes mellitus", profile.integer(u"Diabetes"),
                {{-1, -1}, {0, 111}, {1, 112}});
    page.choice(1, 114, "Smoking", profile.integer(u"Dohanyzas"), {{0, 115}, {1, 116}, {2, 117}});
    // Smoking accepts 0 to 2 and alcohol 0 to 3; a value outside these prints empty.
    page.choice(1, 118, "Alcohol", profile.integer(u"Alkohol"),
                {{0, 115}, {1, 119}, {2, 120}, {3, 121}});

    page.heading(0, 122, "Target organs");
    page.item(1, page.caption(147, "Atherosclerotic plaque"),
              profile.flag(u"Athero_plaque") ? page.yes() : kNone);
    page.heading(1, 129, "Left-ventricular hypertrophy");
    page.flag(2, 131, "ECG", profile, u"BalkamrahypEKG");
    page.flag(2, 130, "Echo", profile, u"BalkamrahypECHO");
    page.flag(2, 132, "X-ray", profile, u"BalkamrahypRTG");
    page.choice(1, 123, "Retinal changes", profile.integer(u"Retina_elteres"),
                {{0, 124}, {1, 125}, {2, 126}, {3, 127}, {4, 128}});
}

void writeLaboratory(PageWriter& page, const Row* newest, const QString& datePattern,
                     const QLocale& locale) {
    page.heading(0, 133, "Laboratory");
    for (const LaboratoryItem& item : laboratoryItems()) {
        QString value = kNone;
        // Fibrinogen always prints its fixed unit. The other items get the unit stored in the row,
        // or none when there is no result.
        QString unit = item.unitColumn ? QString() : QLatin1String(kFibrinogenUnit);
        if (newest) {
            // A value of 0 prints the dash, because storing a result writes an empty field as 0.
            if (!newest->isNull(item.value()) && newest->real(item.value()) != 0)
                value = laboratoryValueText(newest->real(item.value()), locale);
            // The unit prints even when the value prints as the dash.
            if (item.unitColumn)
                unit = newest->text(item.unit());
        }
        page.item(1, page.caption(item.caption, item.englishCaption), value, unit);
    }
    // The day-count origin is the date nobody entered.
    QString date = kNone;
    if (newest && !newest->isNull(u"Labor_datum") && newest->dayCount(u"Labor_datum") != 0)
        date = dateOfDayCount(newest->dayCount(u"Labor_datum")).toString(datePattern);
    page.item(1, page.caption(152, "Last laboratory date"), date);
}

} // namespace

TcvrepForm::TcvrepForm(const Session& session, const TDMVesp& dataModule)
    : session_(session), data_(dataModule) {}

void TcvrepForm::SetCvReportHeader(const QString& physicianText, const QString& patientText,
                                   int birthDateSource, const QString& birthDateText) {
    header_ = {physicianText, patientText, birthDateSource, birthDateText};
}

CvReportContent TcvrepForm::prepare(const QDate& today, const QLocale& locale) const {
    return prepareFor(data_.selection().betegAz, today, locale);
}

CvReportContent TcvrepForm::prepareFor(int betegAz, const QDate& today,
                                       const QLocale& locale) const {
    // The same pattern reads the header's birth date text and prints the laboratory date.
    const QString datePattern = session_.text(73, "dd/MM/yyyy");
    CvReportContent page;
    page.title = session_.text(92, "Cardiovascular risk factors");
    page.patientCaption = session_.text(76, "Name") + QLatin1Char(':');
    page.patientText = header_.patientText;
    page.birthDateCaption = session_.text(30, "Date of birth") + QLatin1Char(':');
    // The header's text is printed whatever birthDateSource says. With StoredBirthDate, the risk
    // takes the stored date while the page shows this text.
    page.birthDateText = header_.birthDateText;
    page.physicianCaption = session_.text(11, "Physician") + QLatin1Char(':');
    page.physicianText = header_.physicianText;

    // Unstored defaults are used when the patient has no row, so preparing the report never
    // writes.
    const Row profile = storedOrNewRiskFactorRow(data_, betegAz);
    Cursor laboratory = data_.laboratory(betegAz);
    // Points into the cursor's current row; the cursor is a local that lives until the page is
    // returned.
    const Row* newest = laboratory.last() ? &laboratory.current() : nullptr;

    PageWriter writer(session_, page.lines);
    writeProfile(writer, profile);
    writeLaboratory(writer, newest, datePattern, locale);

    // Takes the same profile row the lines were written from, so the printed flags and the risk
    // agree.
    page.estimate = estimateCvRisk(gatherCvRiskInputs(
        data_, betegAz, cvReportBirthDate(data_, betegAz, header_, datePattern), profile, today));
    writer.heading(0, 151, "Cardiovascular risk");
    // The risk text goes into the caption column, with an empty value.
    writer.item(1, cvRiskLine(session_, page.estimate, locale), QString());
    return page;
}

CvReportHeader cvReportHeaderOfSelection(const TDMVesp& db, const QString& datePattern) {
    const CurrentSelection selection = db.selection();
    const auto joined = [](const std::optional<PersonName>& name) {
        // Family name first, then first name; a missing name gives an empty text.
        return name ? name->familyName + QLatin1Char(' ') + name->firstName : QString();
    };
    CvReportHeader header;
    header.physicianText = joined(db.physicianName(selection.vizsOrvAz));
    header.patientText = joined(db.patientName(selection.betegAz));
    header.birthDateSource = CvReportHeader::BirthDateText;
    // Without a patient or a stored birth date the text stays empty, and cvReportBirthDate then
    // reports no birth date.
    if (const std::optional<Row> patient = db.locateKey(u"Beteg", selection.betegAz)) {
        const double stored = patient->dayCount(u"Szuldat");
        if (!isMissingBirthDate(stored, patient->isNull(u"Szuldat")))
            header.birthDateText = dateOfDayCount(stored).toString(datePattern);
    }
    return header;
}

} // namespace diurna
