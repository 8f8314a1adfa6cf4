#include "reports/StatisticsBlock.h"

#include "analysis/StatisticsFields.h"
#include "reports/ExaminationReportTexts.h"

namespace diurna {
namespace {

const ReportFont kTitleFont{9, true};
const ReportFont kCaptionFont{8, true};
const ReportFont kValueFont{9};
const QString kNotComputed = QStringLiteral("---");

// Where each column ends (values are right-aligned), from the block's left edge.
constexpr double kCaptionWidth = 50;
constexpr double kValueWidth = 56;
constexpr double kUnitLeft = kCaptionWidth + 4 * kValueWidth + 8;
constexpr double kUnitWidth = 50;
constexpr double kIndexWidth = 125;
// Night dip, PTE and Load: the value, then its unit.
constexpr double kIndexValueWidth = 58;
constexpr double kIndexLeft = kUnitLeft + kUnitWidth;

const char* const kQuantities[] = {"Sys", "Dia", "Map", "Dif", "Pul"};
const char* const kValueKinds[] = {"ea", "emax", "emin", "esd"};
const char* const kIndexKinds[] = {"edi", "epte", "el"};
const char* const kIndexUnits[] = {"%", "%", "mmHg*h"};

} // namespace

StatisticsBlock::StatisticsBlock(ReportBand& band, const QPointF& topLeft,
                                 const ExaminationReportTexts& texts)
    : top_(topLeft.y()) {
    const double left = topLeft.x();
    const auto label = [&](double x, double row, double width, const QString& text,
                           const ReportFont& font, int alignment) {
        ReportLabel& added =
            band.addLabel(QRectF(left + x, top_ + row * kRowHeight, width, kRowHeight), text, font);
        added.autoSize = false;
        added.alignment = alignment | Qt::AlignTop;
        elements_.push_back(&added);
        return &added;
    };
    title_ = label(0, 0, kIndexLeft + 3 * kIndexWidth, {}, kTitleFont, Qt::AlignLeft);
    const QString valueCaptions[] = {texts.mean, texts.max, texts.min, texts.sd};
    for (int c = 0; c < 4; ++c)
        label(kCaptionWidth + c * kValueWidth, 1, kValueWidth, valueCaptions[c], kCaptionFont,
              Qt::AlignRight);
    const QString indexCaptions[] = {texts.dip, texts.pte, texts.load};
    for (int c = 0; c < 3; ++c)
        label(kIndexLeft + c * kIndexWidth, 1, kIndexWidth, indexCaptions[c], kCaptionFont,
              Qt::AlignHCenter);
    const QString rowCaptions[] = {texts.sys, texts.dia, texts.map, texts.pp, texts.hr};
    for (int r = 0; r < 5; ++r) {
        const double row = 2 + r;
        label(0, row, kCaptionWidth, rowCaptions[r], kCaptionFont, Qt::AlignLeft);
        const QString quantity = QLatin1String(kQuantities[r]);
        for (int c = 0; c < 4; ++c)
            values_[QLatin1String(kValueKinds[c]) + quantity] = label(
                kCaptionWidth + c * kValueWidth, row, kValueWidth, {}, kValueFont, Qt::AlignRight);
        label(kUnitLeft, row, kUnitWidth, r == 4 ? QStringLiteral("/min") : QStringLiteral("mmHg"),
              kValueFont, Qt::AlignLeft);
        if (r >= 3)
            continue;
        for (int c = 0; c < 3; ++c) {
            const double column = kIndexLeft + c * kIndexWidth;
            values_[QLatin1String(kIndexKinds[c]) + quantity] =
                label(column, row, kIndexValueWidth, {}, kValueFont, Qt::AlignRight);
            label(column + kIndexValueWidth + 4, row, kIndexWidth - kIndexValueWidth - 4,
                  QLatin1String(kIndexUnits[c]), kValueFont, Qt::AlignLeft);
        }
    }
}

std::map<QString, QString> StatisticsBlock::printedFields(const StatisticsResult& result,
                                                          bool dipsUnknown) {
    std::map<QString, QString> printed;
    for (const auto& [name, field] : statisticsFields(result, QString())) {
        const QString text = field.text.trimmed();
        const bool dip = name.startsWith(QLatin1String("edi"));
        printed[name] = text.isEmpty() || (dip && dipsUnknown) ? kNotComputed : text;
    }
    return printed;
}

void StatisticsBlock::fill(const StatisticsResult& result, bool dipsUnknown) {
    for (const auto& [name, text] : printedFields(result, dipsUnknown)) {
        if (auto found = values_.find(name); found != values_.end())
            found->second->text = text;
    }
}

void StatisticsBlock::moveTo(double top) {
    for (ReportElement* element : elements_)
        element->rect.translate(0, top - top_);
    top_ = top;
}

QString StatisticsBlock::field(const QString& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? QString() : found->second->text;
}

} // namespace diurna
