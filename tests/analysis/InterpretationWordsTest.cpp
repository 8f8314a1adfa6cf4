// The plain words of the interpretation's classes and reasons: each has its own message of the
// block, English as the code says it, and a translation in Hungarian and Czech.

#include "analysis/InterpretationWords.h"

#include "TestHome.h"
#include "frame/LanguageTexts.h"

#include <gtest/gtest.h>
#include <set>

namespace diurna::test {
namespace {

std::vector<PlainWords> everyWord() {
    std::vector<PlainWords> words;
    for (auto c : {DippingClass::ExtremeDipper, DippingClass::Dipper, DippingClass::NonDipper,
                   DippingClass::ReverseDipper})
        words.push_back(plainWords(c));
    for (int p = 0; p <= static_cast<int>(OfficePhenotype::SustainedUncontrolled); ++p)
        words.push_back(plainWords(static_cast<OfficePhenotype>(p)));
    for (int a = 0; a <= static_cast<int>(AmbulatoryClass::IsolatedNocturnalHypertension); ++a)
        words.push_back(plainWords(static_cast<AmbulatoryClass>(a)));
    for (int r = 0; r <= static_cast<int>(QualityReason::FewAsleepReadings); ++r)
        words.push_back(plainWords(static_cast<QualityReason>(r)));
    for (int l = 0; l <= static_cast<int>(InterpretationLine::OfficeIsolatedSystolic); ++l)
        words.push_back(plainWords(static_cast<InterpretationLine>(l)));
    words.push_back(plainWords(Guideline::Esh2023));
    words.push_back(plainWords(Guideline::AccAha2017));
    return words;
}

TEST(InterpretationWords, EveryClassAndReasonInThreeLanguages) {
    TestHome home;
    const auto load = [&home](const char* file) {
        auto texts =
            LanguageTexts::load(home.home().languageDir() + QLatin1Char('/') + QLatin1String(file));
        EXPECT_TRUE(texts) << file;
        return texts ? *texts : LanguageTexts{};
    };
    const LanguageTexts english = load("Eng.msg");
    const LanguageTexts hungarian = load("Hun.msg");
    const LanguageTexts czech = load("Cze.msg");
    std::set<int> numbers;
    int translated = 0;
    for (const PlainWords& w : everyWord()) {
        SCOPED_TRACE(w.message);
        EXPECT_GE(w.message, 1001);
        EXPECT_LE(w.message, 1099);
        EXPECT_TRUE(numbers.insert(w.message).second) << "used twice";
        EXPECT_EQ(english.message(w.message), w.english);
        EXPECT_FALSE(hungarian.message(w.message).isEmpty());
        EXPECT_FALSE(czech.message(w.message).isEmpty());
        if (hungarian.message(w.message) != w.english && czech.message(w.message) != w.english)
            ++translated;
    }
    // Only "Dipper", "Non-dipper" and the guidelines' names read the same everywhere.
    EXPECT_EQ(translated, static_cast<int>(numbers.size()) - 4);
    EXPECT_EQ(hungarian.message(1006), QStringLiteral("Fehérköpeny-hypertonia"));
    EXPECT_EQ(czech.message(1021), QStringLiteral("Žádné platné měření ve spánku"));
}

} // namespace
} // namespace diurna::test
