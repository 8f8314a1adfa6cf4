// The rules of the patient, physician and medication inputs, without a window.

#include "database/input/BirthDateLayout.h"
#include "database/input/BodyMassIndex.h"
#include "database/input/DateStamp.h"
#include "database/input/DrugNameCompletion.h"
#include "database/input/InputRefused.h"
#include "database/input/ListCaption.h"
#include "database/input/MedicationInputRules.h"
#include "database/input/NameKeyFilter.h"
#include "database/input/PatientInputRules.h"
#include "database/input/PhysicianInputRules.h"
#include "database/input/ShortenedText.h"

#include <QFont>
#include <QGuiApplication>
#include <functional>
#include <gtest/gtest.h>

namespace diurna {
namespace {

// Converts to std::string so failed expectations print readable text.
std::string s(const QString& text) {
    return text.toStdString();
}

// The message and field of the refusal the action throws; {0, ""} when it throws none.
std::pair<int, std::string> refusal(const std::function<void()>& action) {
    // Only InputRefused is caught; any other exception escapes and fails the test.
    try {
        action();
    } catch (const InputRefused& refused) {
        return {refused.message(), s(refused.field())};
    }
    return {0, ""};
}

// Worked example: 81 kg at 180 cm is 81 / 1.8² = 25.00, and 70 / 1.65² = 25.71. A blank or zero
// height or weight gives 0.00 instead of a division by zero. A leading space is tolerated: 9 /
// 0.81 = 11.11.
TEST(BodyMassIndexTest, WeightOverSquaredHeightWithTwoDecimals) {
    const struct {
        const char* height;
        const char* weight;
        const char* shown;
    } cases[] = {
        {"180", "81", "25.00"}, {"165", "70", "25.71"}, {"", "81", "0.00"},    {"180", "", "0.00"},
        {"0", "81", "0.00"},    {"180", "0", "0.00"},   {" 90", "9", "11.11"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            s(bodyMassIndexText(QString::fromLatin1(c.height), QString::fromLatin1(c.weight))),
            c.shown)
            << c.height << " " << c.weight;
}

// The order and the separator follow the short date format, while the digits are padded to two,
// two and four places in every case here: 'M/d/yy' still gives 03/07/1961. The inner spaces of
// 'yyyy. MM. dd.' are dropped. A format with a month name, or one that cannot be read, falls back
// to the dotted day-month-year layout. The '; ' tail of the Qt input mask makes space the blank
// character.
TEST(BirthDateLayoutTest, OrderAndSeparatorFollowTheShortDateFormat) {
    const struct {
        const char* format;
        const char* mask;
        const char* shown; // 1961-03-07
    } cases[] = {
        {"dd.MM.yy", "99.99.9999; ", "07.03.1961"},
        {"M/d/yy", "99/99/9999; ", "03/07/1961"},
        {"yyyy. MM. dd.", "9999.99.99.; ", "1961.03.07."},
        {"yyyy-MM-dd", "9999-99-99; ", "1961-03-07"},
        {"d MMM yyyy", "99.99.9999; ", "07.03.1961"},
        {"dd/MM/yyyy", "99/99/9999; ", "07/03/1961"},
        {"nonsense", "99.99.9999; ", "07.03.1961"},
    };
    for (const auto& c : cases) {
        const BirthDateLayout layout =
            BirthDateLayout::fromShortFormat(QString::fromUtf8(c.format));
        EXPECT_EQ(s(layout.inputMask()), c.mask) << c.format;
        EXPECT_EQ(s(layout.text(QDate(1961, 3, 7))), c.shown) << c.format;
        EXPECT_EQ(layout.read(layout.text(QDate(1961, 3, 7))), QDate(1961, 3, 7)) << c.format;
    }
}

// Empty text, a blank mask or separators alone read as kMissingBirthDate, which differs from
// std::nullopt, the result for an invalid entry. 1900-01-01 is the earliest accepted date, a
// two-digit year or an empty field is refused, and spaces inside a field are ignored: "1 .2 .1990"
// is 1 February.
TEST(BirthDateLayoutTest, ReadingWhatWasTyped) {
    const BirthDateLayout dmy = BirthDateLayout::fromShortFormat(QStringLiteral("dd.MM.yyyy"));
    const BirthDateLayout ymd = BirthDateLayout::fromShortFormat(QStringLiteral("yyyy. MM. dd."));
    const struct {
        const BirthDateLayout* layout;
        const char* input;
        std::optional<QDate> read;
    } cases[] = {
        {&dmy, "  .  .    ", kMissingBirthDate}, {&dmy, "", kMissingBirthDate},
        {&dmy, "..", kMissingBirthDate},         {&ymd, "    .  .  .", kMissingBirthDate},
        {&dmy, "1 .2 .1990", QDate(1990, 2, 1)}, {&dmy, "31.12.1899", std::nullopt},
        {&dmy, "01.01.1900", QDate(1900, 1, 1)}, {&dmy, "31.02.1990", std::nullopt},
        {&dmy, "12.  .1990", std::nullopt},      {&dmy, "12.05.90  ", std::nullopt},
        {&dmy, "12.13.1990", std::nullopt},      {&ymd, "2001.09.30.", QDate(2001, 9, 30)},
        {&ymd, "1899.12.31.", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.layout->read(QString::fromLatin1(c.input)), c.read) << c.input;
}

// A stored count of 0 means no birth date with either flag, and 1 means none when the flag is
// false; 2 and above are real dates.
TEST(BirthDateLayoutTest, StoredDatesThatMeanNone) {
    EXPECT_TRUE(isMissingBirthDate(0, true));
    EXPECT_TRUE(isMissingBirthDate(0, false));
    EXPECT_TRUE(isMissingBirthDate(1, false));
    EXPECT_FALSE(isMissingBirthDate(2, false));
    EXPECT_FALSE(isMissingBirthDate(22347, false));
}

// The fields are checked as VezetekNev, then KeresztNev, then Tajszam, and only the first failure
// is reported, with its message number and column; a name of spaces counts as empty.
TEST(PatientInputRulesTest, RequiredFieldsInOrder) {
    const QString f = QStringLiteral("Kiss"), n = QStringLiteral("Anna"),
                  t = QStringLiteral("123456789");
    EXPECT_EQ(refusal([&] { requirePatientInput(f, n, t); }), std::make_pair(0, std::string()));
    EXPECT_EQ(refusal([&] { requirePatientInput({}, {}, {}); }),
              std::make_pair(63, std::string("VezetekNev")));
    EXPECT_EQ(refusal([&] { requirePatientInput(QStringLiteral("  "), n, t); }),
              std::make_pair(63, std::string("VezetekNev")));
    EXPECT_EQ(refusal([&] { requirePatientInput(f, {}, {}); }),
              std::make_pair(64, std::string("KeresztNev")));
    EXPECT_EQ(refusal([&] { requirePatientInput(f, n, {}); }),
              std::make_pair(65, std::string("Tajszam")));
    const BirthDateLayout dmy = BirthDateLayout::fromShortFormat(QStringLiteral("dd.MM.yyyy"));
    // A birth date before 1900 is refused separately, with message 67 on Szuldat.
    EXPECT_EQ(refusal([&] { requireBirthDate(dmy, QStringLiteral("01.01.1899")); }),
              std::make_pair(67, std::string("Szuldat")));
}

// Any empty or zero value, '000' included, refuses the whole reading with one message pointing at
// Systole, whichever value was wrong. Single digits pass. On success the parsed values come back
// with surrounding spaces trimmed.
TEST(PatientInputRulesTest, OfficeReadingValuesAreNumbersAboveZero) {
    const struct {
        const char* systole;
        const char* diastole;
        const char* pulse;
        bool accepted;
    } cases[] = {
        {"120", "80", "70", true}, {"120", "0", "70", false}, {"120", "000", "70", false},
        {"", "80", "70", false},   {"120", "80", "", false},  {"9", "9", "9", true},
    };
    for (const auto& c : cases) {
        const auto result = refusal([&] {
            requireOfficeReading(QString::fromLatin1(c.systole), QString::fromLatin1(c.diastole),
                                 QString::fromLatin1(c.pulse));
        });
        EXPECT_EQ(result, c.accepted ? std::make_pair(0, std::string())
                                     : std::make_pair(62, std::string("Systole")))
            << c.systole << "/" << c.diastole << "/" << c.pulse;
    }
    EXPECT_EQ(
        requireOfficeReading(QStringLiteral("135"), QStringLiteral(" 85"), QStringLiteral("61")),
        (OfficeReadingValues{135, 85, 61}));
}

// The name fields follow the same order as the patient rules, then Pecsetszam is checked with
// message 91.
TEST(PhysicianInputRulesTest, RequiredFieldsInOrder) {
    EXPECT_EQ(refusal([] { requirePhysicianInput({}, {}, {}); }),
              std::make_pair(63, std::string("VezetekNev")));
    EXPECT_EQ(refusal([] { requirePhysicianInput(QStringLiteral("Szabó"), {}, {}); }),
              std::make_pair(64, std::string("KeresztNev")));
    EXPECT_EQ(
        refusal([] { requirePhysicianInput(QStringLiteral("Szabó"), QStringLiteral("Éva"), {}); }),
        std::make_pair(91, std::string("Pecsetszam")));
}

// timesADay trims its input and gives nullopt for blank text. An edit is refused with 160 unless
// the count is above zero, so '0' and '00' parse but are still refused.
TEST(MedicationInputRulesTest, TimesADayAndTheRefusals) {
    const struct {
        const char* times;
        std::optional<int> value;
    } cases[] = {{"0", 0},  {" 0", 0},          {"0 ", 0}, {"  ", std::nullopt},
                 {"00", 0}, {"", std::nullopt}, {"3", 3},  {" 2", 2},
                 {"12", 12}};
    for (const auto& c : cases) {
        const QString times = QString::fromLatin1(c.times);
        EXPECT_EQ(timesADay(times), c.value) << '"' << c.times << '"';
        const auto refused = refusal([&] {
            requireEditedMedication(QStringLiteral("ASPIRIN"), times, QStringLiteral("100 mg"));
        });
        EXPECT_EQ(refused.first, c.value.value_or(0) > 0 ? 0 : 160) << '"' << c.times << '"';
    }
    // A new medication also needs a drug name and a dose; both omissions use message 160, and the
    // missing name points at Gyogysznev.
    EXPECT_EQ(refusal([] { requireNewMedication({}, QStringLiteral("1"), QStringLiteral("x")); }),
              std::make_pair(160, std::string("Gyogysznev")));
    EXPECT_EQ(refusal([] {
                  requireNewMedication(QStringLiteral("ASPIRIN"), QStringLiteral("1"), {});
              }).first,
              160);
}

// Digits, spaces, name punctuation such as hyphen, apostrophe and parentheses, and accented
// letters such as ő and Ű pass. containsRejectedNameCharacter is true when any character of the
// text is rejected.
TEST(NameKeyFilterTest, TheRejectedCharacters) {
    for (QChar c : QStringLiteral("%*/<>?[\\]{}"))
        EXPECT_TRUE(isRejectedNameCharacter(c)) << QString(c).toStdString();
    for (QChar c : QStringLiteral("aZ0-. ,'őŰ()"))
        EXPECT_FALSE(isRejectedNameCharacter(c)) << QString(c).toStdString();
    EXPECT_TRUE(containsRejectedNameCharacter(u"12/34"));
    EXPECT_FALSE(containsRejectedNameCharacter(u"Kovács-Nagy"));
}

// The stamp is a no-break space, the date in the given format and a colon. It goes on its own line
// after existing text. It is removed again only while it is still the untouched last line; any
// text typed after it, even on a later line, keeps it.
TEST(DateStampTest, AppendedOnEntryAndRemovedWhenLeftUnchanged) {
    const QString stamp = dateStampLine(QDate(2025, 8, 21), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(stamp, QString(QChar(0x00A0)) + QStringLiteral("21/08/2025:"));
    EXPECT_EQ(withDateStamp(QString(), stamp), stamp);
    const QString before = QStringLiteral("headache");
    const QString entered = withDateStamp(before, stamp);
    EXPECT_EQ(entered, before + QLatin1Char('\n') + stamp);
    EXPECT_EQ(withoutUnchangedDateStamp(entered, stamp), before);
    EXPECT_EQ(withoutUnchangedDateStamp(stamp, stamp), QString());
    const QString written = entered + QStringLiteral(" dizziness");
    EXPECT_EQ(withoutUnchangedDateStamp(written, stamp), written);
    EXPECT_EQ(withoutUnchangedDateStamp(entered + QStringLiteral("\nmore"), stamp),
              entered + QStringLiteral("\nmore"));
}

// 'BIS' completes to 'BISOPROLOL' with 3 and 7 as the typed length and the added tail. No
// candidate, an exact match, or a candidate that does not extend the typed text leaves the text as
// typed with a tail of 0.
TEST(DrugNameCompletionTest, CompletesOnlyAMatchingName) {
    EXPECT_EQ(completeDrugName(QStringLiteral("BIS"), QStringLiteral("BISOPROLOL")),
              (DrugNameCompletion{QStringLiteral("BISOPROLOL"), 3, 7}));
    EXPECT_EQ(completeDrugName(QStringLiteral("BIS"), std::nullopt),
              (DrugNameCompletion{QStringLiteral("BIS"), 3, 0}));
    EXPECT_EQ(completeDrugName(QStringLiteral("BISOPROLOL"), QStringLiteral("BISOPROLOL")),
              (DrugNameCompletion{QStringLiteral("BISOPROLOL"), 10, 0}));
    EXPECT_EQ(completeDrugName(QStringLiteral("AMLO"), QStringLiteral("AML")),
              (DrugNameCompletion{QStringLiteral("AMLO"), 4, 0}));
}

// The exact spacing between the label and the count is part of the expected text.
TEST(ListCaptionTest, CaptionWithCount) {
    EXPECT_EQ(s(countedCaption(QStringLiteral("Patient"), 12, QStringLiteral("patients"))),
              "Patient      12 patients");
}

TEST(ShortenedTextTest, CutCharacterByCharacterWithDots) {
    // Fonts and font metrics need a QGuiApplication, so the test builds one from a one-entry argv.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    QGuiApplication app(argc, argv);
    const QFontMetrics metrics{QFont()};
    const QString longName = QStringLiteral("Hosszúnevű-Kovácsné Szentgyörgyváry-Nagy");
    const int limit = metrics.horizontalAdvance(QStringLiteral("Hosszúnevű"));
    // The text is cut one character at a time and ends in '...', keeping the longest prefix that
    // fits within the limit.
    const QString shortened = shortenedToWidth(longName, metrics, limit, WidthLimit::AtMost);
    EXPECT_TRUE(shortened.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(longName.startsWith(shortened.chopped(3)));
    EXPECT_LE(metrics.horizontalAdvance(shortened), limit);
    // One more character would not fit.
    const QString oneMore = longName.left(shortened.size() - 2) + QStringLiteral("...");
    EXPECT_GT(metrics.horizontalAdvance(oneMore), limit);
    EXPECT_EQ(shortenedToWidth(QStringLiteral("Kiss"), metrics, 200, WidthLimit::Below),
              QStringLiteral("Kiss"));
    // AtMost lets the result reach the limit exactly, while Below requires it to stay under:
    // 'Kiss' at its own width survives AtMost but is cut under Below.
    const int exact = metrics.horizontalAdvance(QStringLiteral("Kiss"));
    EXPECT_EQ(shortenedToWidth(QStringLiteral("Kiss"), metrics, exact, WidthLimit::AtMost),
              QStringLiteral("Kiss"));
    EXPECT_NE(shortenedToWidth(QStringLiteral("Kiss"), metrics, exact, WidthLimit::Below),
              QStringLiteral("Kiss"));
}

} // namespace
} // namespace diurna
