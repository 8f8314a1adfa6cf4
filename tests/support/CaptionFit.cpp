#include "CaptionFit.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeView>

namespace diurna::test {
namespace {

QString plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

QString described(const QWidget* widget, const QString& text) {
    return widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName() +
           QStringLiteral(": \"") + plain(text) + QLatin1Char('"');
}

// A caption fitting cut the text and marked the cut with "..." (a "..." of its own, as on a
// browse button, is whole).
bool cutShort(const QString& text) {
    static const QRegularExpression cut(QStringLiteral("\\w\\.\\.\\.:?$"));
    return cut.match(text).hasMatch();
}

} // namespace

QStringList clippedCaptions(QWidget* window) {
    QStringList clipped;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
                continue;
            const bool narrow =
                !label->wordWrap() && label->width() < label->minimumSizeHint().width();
            if (narrow || cutShort(label->text()))
                clipped << described(label, label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->text().isEmpty() || qobject_cast<QTabBar*>(button->parentWidget()))
                continue;
            if (button->width() < button->minimumSizeHint().width() || cutShort(button->text()))
                clipped << described(button, button->text());
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            if (box->title().isEmpty())
                continue;
            const int needed = box->fontMetrics().horizontalAdvance(plain(box->title())) + 16;
            if (box->width() < needed || cutShort(box->title()))
                clipped << described(box, box->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const int needed = tabs->fontMetrics().horizontalAdvance(plain(tabs->tabText(i)));
                if (tabs->tabRect(i).width() < needed || cutShort(tabs->tabText(i)))
                    clipped << described(tabs, tabs->tabText(i));
            }
        } else if (auto* view = qobject_cast<QTreeView*>(widget)) {
            const QHeaderView* header = view->header();
            if (header->isHidden())
                continue;
            for (int column = 0; column < header->count(); ++column) {
                if (header->isSectionHidden(column))
                    continue;
                const QString heading =
                    view->model()->headerData(column, Qt::Horizontal).toString();
                const int needed = header->fontMetrics().horizontalAdvance(heading) + 8;
                const bool last = column == header->count() - 1 && header->stretchLastSection();
                if ((!last && header->sectionSize(column) < needed) || cutShort(heading))
                    clipped << described(view, heading);
            }
        }
    }
    return clipped;
}

} // namespace diurna::test
