#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace diurna {

class ViewedExamination;

// Draws the viewer's measurement list: a teal date header with the column titles before each
// day, then one line per row, white while awake and silver while asleep, grey when excluded from
// the analysis, pressures above the threshold in red.
class MeasurementListDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    // `titles`: Sys, Dia, MAP, PP, HR, status and comment column titles; `errorWord`: the status
    // word of a failed measurement; `statuses`: every status text, for the column's width.
    MeasurementListDelegate(const ViewedExamination& viewed, QStringList titles, QString errorWord,
                            QStringList statuses, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The left edge of each column for a font: number, time, Sys, Dia, MAP, PP, HR, status,
    // comment.
    QList<int> columnLefts(const QFontMetrics& metrics) const;

  private:
    const ViewedExamination& viewed_;
    QStringList titles_;
    QString errorWord_;
    QStringList statuses_;
};

} // namespace diurna
