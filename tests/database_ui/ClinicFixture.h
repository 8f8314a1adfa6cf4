#pragma once

#include "ScriptedDialogs.h"
#include "TestSession.h"
#include "database/DataModule.h"
#include "database/ui/DatabaseWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace diurna::test {

// A clinic on a fresh home folder: the session, the data module on SQLite, the scripted
// Dialogs and the database windows, with helpers that put rows in place.
struct ClinicFixture {
    ClinicFixture() = default;
    explicit ClinicFixture(QString languageFile) : language(std::move(languageFile)) {}

    QString language = QStringLiteral("Eng.msg");
    TestHome home;
    std::unique_ptr<Session> session = makeSession(home, language);
    std::unique_ptr<TDMVesp> data = [this] {
        auto module = TDMVesp::open(home.home(), session->settings.values());
        if (!module)
            qFatal("%s", qPrintable(module.error()));
        return std::move(*module);
    }();
    ScriptedDialogs dialogs;
    DatabaseWindows windows{*session, *data};

    Row post(const char* table, const ColumnValues& values) {
        Row row = data->append(QString::fromLatin1(table));
        for (const auto& [column, value] : values)
            row.setValue(column, value);
        data->post(row);
        return row;
    }
    int addPhysician(const QString& family, const QString& first = QStringLiteral("Éva"),
                     const QString& stamp = QStringLiteral("12345")) {
        return post("VizsOrv", {{QStringLiteral("VezetekNev"), family},
                                {QStringLiteral("KeresztNev"), first},
                                {QStringLiteral("Pecsetszam"), stamp}})
            .key();
    }
    int addPatient(int physician, const QString& family,
                   const QString& first = QStringLiteral("Anna"),
                   const QString& tajszam = QStringLiteral("111111110")) {
        return post("Beteg", {{QStringLiteral("VizsOrvAz"), physician},
                              {QStringLiteral("VezetekNev"), family},
                              {QStringLiteral("KeresztNev"), first},
                              {QStringLiteral("Tajszam"), tajszam}})
            .key();
    }
    void select(int physician, int patient) {
        CurrentSelection s = data->selection();
        s.vizsOrvAz = physician;
        s.betegAz = patient;
        data->postSelection(s);
    }
    int count(const char* table, const ColumnValues& match = {}) const {
        return data->count(QString::fromLatin1(table), match);
    }
    QString message(int number) const { return session->texts.message(number); }
};

// A child of the window by its object name; fails the test when there is none.
template <typename T = QWidget> T* child(const QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s in %s", name, qPrintable(window->objectName()));
    return found;
}

inline void click(const QWidget* window, const char* button) {
    QAbstractButton* b = child<QAbstractButton>(window, button);
    if (!b->isEnabled() || !b->isVisible())
        qFatal("%s is not available", button);
    b->click();
}

// Types the text key by key (each key meets the field's filter); text beyond ASCII, which
// the test keyboard cannot type, is inserted whole.
inline void type(QLineEdit* edit, const QString& text) {
    edit->clear();
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

// Runs `step` as soon as the window is the active modal window (inside its exec()).
inline void whenModal(QWidget* window, std::function<void()> step) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, window, step = std::move(step)] {
        if (QApplication::activeModalWidget() != window)
            return;
        timer->stop();
        timer->deleteLater();
        step();
    });
    timer->start();
}

// A user's double click on a line of a list: the first click, then the second.
inline void doubleClick(QTreeWidget* list, int line) {
    const QPoint place = list->visualItemRect(list->topLevelItem(line)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place);
}

// The texts of one column of a list, top to bottom.
inline QStringList column(const QTreeWidget* list, int index) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(index);
    return texts;
}

// A button's text as the user reads it: without the mnemonic's "&".
inline QString shownText(const QAbstractButton* button) {
    return button->text().remove(QLatin1Char('&'));
}

inline bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QTest::qWait(10);
    return condition();
}

} // namespace diurna::test
