#include "analysis/ui/MeasurementListDelegate.h"

#include "analysis/ChartColours.h"
#include "analysis/MeasurementLine.h"
#include "analysis/ViewedExamination.h"

#include <QApplication>
#include <QPainter>

namespace diurna {
namespace {

constexpr int kHeaderHeight = 20;
constexpr int kLineHeight = 15;
constexpr int kGap = 8;

} // namespace

MeasurementListDelegate::MeasurementListDelegate(const ViewedExamination& viewed,
                                                 QStringList titles, QString errorWord,
                                                 QStringList statuses, QObject* parent)
    : QStyledItemDelegate(parent), viewed_(viewed), titles_(std::move(titles)),
      errorWord_(std::move(errorWord)), statuses_(std::move(statuses)) {}

QList<int> MeasurementListDelegate::columnLefts(const QFontMetrics& m) const {
    // Each column as wide as the widest text it holds, its title included.
    const auto title = [&](int i) {
        return i < titles_.size() ? m.horizontalAdvance(titles_[i]) : 0;
    };
    const int value = m.horizontalAdvance(QStringLiteral("0000"));
    int status = m.horizontalAdvance(errorWord_ + QStringLiteral(" 000"));
    for (const QString& text : statuses_)
        status = std::max(status, m.horizontalAdvance(text + QStringLiteral(" (+)")));
    const int widths[] = {m.horizontalAdvance(QStringLiteral("9999*")),
                          m.horizontalAdvance(QStringLiteral("00:00")),
                          std::max(value, title(0)),
                          std::max(value, title(1)),
                          std::max(value, title(2)),
                          std::max(value, title(3)),
                          std::max(value, title(4)),
                          std::max(status, title(5))};
    QList<int> lefts{4};
    for (int w : widths)
        lefts << lefts.back() + w + 2 * kGap;
    return lefts;
}

QSize MeasurementListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const auto& entries = viewed_.list().entries;
    const int row = index.row();
    const bool header = row >= 0 && row < static_cast<int>(entries.size()) &&
                        entries[static_cast<size_t>(row)].dateHeader;
    const int text = option.fontMetrics.height() + 2;
    return {option.rect.width(), std::max(header ? kHeaderHeight : kLineHeight, text)};
}

void MeasurementListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const auto& entries = viewed_.list().entries;
    const int row = index.row();
    if (row < 0 || row >= static_cast<int>(entries.size()))
        return;
    const MeasurementListEntry& entry = entries[static_cast<size_t>(row)];
    const QRect r = option.rect;
    const QList<int> lefts = columnLefts(option.fontMetrics);
    painter->save();
    const auto cell = [&](int column, const QString& text) {
        const int right = column + 1 < lefts.size() ? lefts[column + 1] - kGap : r.right();
        const bool number = column >= 2 && column <= 6;
        painter->drawText(
            QRect(r.left() + lefts[column], r.top(), right - lefts[column], r.height()),
            (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
    };
    if (entry.dateHeader) {
        painter->fillRect(r, ChartColour::kTeal);
        painter->setPen(Qt::white);
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->drawText(r.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, entry.date);
        painter->setFont(option.font);
        for (int i = 0; i < titles_.size() && i + 2 < lefts.size(); ++i)
            cell(i + 2, titles_[i]);
        painter->restore();
        return;
    }
    const MeasurementLine line = measurementLine(entry, viewed_, errorWord_);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor background = selected     ? option.palette.color(QPalette::Highlight)
                              : line.awake ? QColor(Qt::white)
                                           : ChartColour::kSilver;
    painter->fillRect(r, background);
    const QColor text = selected     ? (line.valid ? option.palette.color(QPalette::HighlightedText)
                                                   : QColor(Qt::lightGray))
                        : line.valid ? QColor(Qt::black)
                                     : ChartColour::kGrey;
    const QColor above = selected ? (line.valid ? ChartColour::kYellow : QColor(Qt::white))
                                  : (line.valid ? ChartColour::kRed : ChartColour::kGrey);
    painter->setFont(option.font);
    painter->setPen(text);
    cell(0, line.serial);
    cell(1, line.time);
    painter->setPen(line.sysAbove ? above : text);
    cell(2, line.sys);
    painter->setPen(line.diaAbove ? above : text);
    cell(3, line.dia);
    painter->setPen(text);
    cell(4, line.map);
    cell(5, line.pp);
    cell(6, line.pulse);
    cell(7, line.status);
    cell(8, line.comment);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(text, 1, Qt::DotLine));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

} // namespace diurna
