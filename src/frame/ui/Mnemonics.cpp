#include "frame/ui/Mnemonics.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <functional>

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

QString textOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* box = qobject_cast<QGroupBox*>(control))
        return box->title();
    return {};
}

void setTextOf(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(text);
}

// The letters a text can give, lower case, in the order they appear.
QList<QChar> lettersOf(const QString& text) {
    QList<QChar> letters;
    for (QChar c : text) {
        if (c.isLetterOrNumber() && !letters.contains(c.toLower()))
            letters << c.toLower();
    }
    return letters;
}

// The text (its ampersands escaped) with the mnemonic on the first `letter`; none when null.
QString withLetter(const QString& text, QChar letter) {
    QString plain = text;
    plain.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (letter.isNull())
        return plain;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain[i] == QLatin1Char('&')) {
            ++i; // an escaped ampersand
            continue;
        }
        if (plain[i].toLower() == letter)
            return plain.left(i) + QLatin1Char('&') + plain.mid(i);
    }
    return plain;
}

QChar firstUnused(const QString& text, QSet<QChar>& used) {
    for (QChar letter : lettersOf(text)) {
        if (!used.contains(letter)) {
            used.insert(letter);
            return letter;
        }
    }
    return {};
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

void assignMenuMnemonics(QMenuBar* bar) {
    QSet<QChar> titles;
    for (QAction* title : bar->actions()) {
        title->setText(marked(title->text(), titles));
        if (!title->menu())
            continue;
        QSet<QChar> items;
        for (QAction* item : title->menu()->actions())
            if (!item->isSeparator())
                item->setText(marked(item->text(), items));
    }
}

void giveMnemonics(const QList<QWidget*>& controls) {
    giveMnemonics({}, controls);
}

void giveMnemonics(const QList<QWidget*>& required, const QList<QWidget*>& others) {
    // A matching of controls to letters by augmenting paths: a control takes the first of its
    // letters that is free, or that the control holding it can give up for another.
    QList<QList<QChar>> candidates;
    for (QWidget* control : required)
        candidates << lettersOf(textOf(control));
    QHash<QChar, int> holder;
    QList<QChar> assigned(required.size());
    std::function<bool(int, QSet<QChar>&)> place = [&](int index, QSet<QChar>& tried) {
        for (QChar letter : candidates[index]) {
            if (tried.contains(letter))
                continue;
            tried.insert(letter);
            const auto held = holder.constFind(letter);
            if (held == holder.constEnd() || place(*held, tried)) {
                holder[letter] = index;
                assigned[index] = letter;
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < required.size(); ++i) {
        QSet<QChar> tried;
        place(i, tried);
    }
    QSet<QChar> used;
    for (int i = 0; i < required.size(); ++i) {
        setTextOf(required[i], withLetter(textOf(required[i]), assigned[i]));
        if (!assigned[i].isNull())
            used.insert(assigned[i]);
    }
    for (QWidget* control : others) {
        const QString text = textOf(control);
        setTextOf(control, withLetter(text, firstUnused(text, used)));
    }
}

QSet<QChar> giveMnemonicsBeside(const QSet<QChar>& reserved, const QList<QWidget*>& controls) {
    QSet<QChar> used = reserved;
    for (QWidget* control : controls) {
        const QString text = textOf(control);
        setTextOf(control, withLetter(text, firstUnused(text, used)));
    }
    return used;
}

} // namespace diurna
