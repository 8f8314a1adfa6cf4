#include "frame/ui/Mnemonics.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QSet>

namespace diurna {
namespace {

// The position of the letter to mark, or -1: a word's first letter first, then any letter.
qsizetype chooseLetter(const QString& text, const QSet<QChar>& taken) {
    auto free = [&](qsizetype i) {
        return text[i].isLetterOrNumber() && !taken.contains(text[i].toLower());
    };
    for (qsizetype i = 0; i < text.size(); ++i)
        if ((i == 0 || !text[i - 1].isLetterOrNumber()) && free(i))
            return i;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (free(i))
            return i;
    return -1;
}

// The text with the mnemonic marked; `taken` learns its letter.
QString marked(const QString& text, QSet<QChar>& taken) {
    if (text.contains(QLatin1Char('&')))
        return text;
    const qsizetype at = chooseLetter(text, taken);
    if (at < 0)
        return text;
    taken.insert(text[at].toLower());
    QString result = text;
    result.insert(at, QLatin1Char('&'));
    return result;
}

} // namespace

void assignMnemonics(QWidget* window) {
    QSet<QChar> taken;
    // The window's own controls: a dialog it owns has mnemonics of its own.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.removeIf([window](QWidget* widget) { return widget->window() != window; });
    // Letters already marked by hand are not given again.
    for (QWidget* widget : widgets) {
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        if (at >= 0 && at + 1 < text.size())
            taken.insert(text[at + 1].toLower());
    }
    for (QWidget* widget : widgets) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (!button->text().isEmpty())
                button->setText(marked(button->text(), taken));
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->buddy() && label->textFormat() != Qt::RichText)
                label->setText(marked(label->text(), taken));
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            if (group->isCheckable())
                group->setTitle(marked(group->title(), taken));
        }
    }
}

} // namespace diurna
