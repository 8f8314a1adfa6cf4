/*
 * The risk window's laboratory group: one row per laboratory item (value field, then a unit list
 * or a fixed unit label) and four buttons, all driven by a LaboratoryEditor that holds the
 * patient's results and whether a new one is being entered. Stored results show read-only, and the
 * event filter turns any click, focus or keystroke on a value or unit into a new entry rather than
 * an edit. Each button asks the editor to act, warns and refocuses when it refuses, then redraws
 * through showState and emits resultsChanged when a result was stored or deleted.
 */
#include "risk/ui/LaboratoryPanel.h"

#include "database/DataModule.h"
#include "frame/Session.h"
#include "frame/WallClock.h"
#include "frame/ui/Dialogs.h"
#include "risk/CvRiskEvaluation.h"
#include "risk/LaboratoryItems.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace diurna {
namespace {

// The text with a mnemonic on the first `letter` in it (any case); without one when it has none.
QString withMnemonicLetter(const QString& text, QChar letter) {
    // Every '&' is doubled first, so the text carries no mnemonic of its own; only the one
    // inserted below is live.
    QString plain = text;
    plain.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (letter.isNull())
        return plain;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // The second character of an escaped "&&" is skipped, so it can never receive the
        // mnemonic.
        if (plain[i] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // `letter` comes lowercased from mnemonicOf, so lowering the text's character makes the
        // match case-blind: 'l' in "New lab data" gives "New &lab data".
        if (plain[i].toLower() == letter)
            return plain.left(i) + QLatin1Char('&') + plain.mid(i);
    }
    return plain;
}

// The lowercased letter after the first single '&'; "&&" is an escaped ampersand and is stepped
// over. "Ne&w" gives 'w', "A&&B" gives a null QChar, and a trailing '&' is never reached because
// the loop stops one character early.
QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        ++i;
    }
    return {};
}

} // namespace

LaboratoryPanel::LaboratoryPanel(Session& session, TDMVesp& dataModule, QWidget* parent)
    : QGroupBox(session.text(133, "Laboratory"), parent), session_(session), editor_(dataModule),
      today_([] { return wallClockNow().date(); }), datePattern_(session.text(73, "dd/MM/yyyy")),
      lblDate_(new QLabel(this)) {
    setObjectName(QStringLiteral("gbLaboratory"));
    lblDate_->setObjectName(QStringLiteral("lblLaborDatum"));
    // Both texts are kept because the New button switches between them as entering starts and
    // ends.
    newText_ = session.text(144, "New lab data");
    saveText_ = session.text(149, "Save lab data");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(session.text(143, "Date of lab data"), this), 0, 0);
    grid->addWidget(lblDate_, 0, 1, 1, 2);
    // Digits with one decimal separator, a point or the desktop's own.
    const QString separators =
        QRegularExpression::escape(QStringLiteral(".") + QLocale::system().decimalPoint());
    // The class holds '.' and the desktop's separator, escaped: with ',' the pattern accepts
    // "5.2", "5,2" and the partial "12," while typing, but not two separators.
    const QRegularExpression number(
        QStringLiteral("\\d*[%1]?\\d*")
            .arg(separators.isEmpty() ? QStringLiteral(".") : separators));
    // Row 0 holds the date, so items start on row 1.
    int line = 1;
    for (const LaboratoryItem& item : laboratoryItems()) {
        auto* caption = new QLabel(session.text(item.caption, item.englishCaption), this);
        auto* value = new QLineEdit(this);
        value->setObjectName(QStringLiteral("txt") + item.value());
        value->setMaxLength(kLaboratoryValueLength);
        value->setValidator(new QRegularExpressionValidator(number, value));
        value->setAlignment(Qt::AlignRight);
        // Wide enough for seven zeros plus 16 pixels of margin.
        value->setFixedWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) +
                             16);
        // The filter sees focus, clicks and keys before the field does, which is how a stored
        // result is protected.
        value->installEventFilter(this);
        // An empty value is a 0, and says so when the cursor leaves it.
        connect(value, &QLineEdit::editingFinished, this, [this, value] {
            // Only while entering; browsing shows stored texts, which must stay as they are. An
            // emptied field becomes "0".
            if (entering() && value->text().trimmed().isEmpty())
                value->setText(QStringLiteral("0"));
        });
        // The caption's mnemonic then puts the cursor into its value field.
        caption->setBuddy(value);
        grid->addWidget(caption, line, 0);
        grid->addWidget(value, line, 1);
        QComboBox* unit = nullptr;
        // An item without a unit column gets the fixed fibrinogen label and a nullptr in units_,
        // keeping the three lists the same length.
        if (item.unitColumn) {
            unit = new QComboBox(this);
            unit->setObjectName(QStringLiteral("cb") + item.unit());
            unit->addItems(item.units);
            unit->installEventFilter(this);
            grid->addWidget(unit, line, 2);
        } else {
            grid->addWidget(new QLabel(QLatin1String(kFibrinogenUnit), this), line, 2);
        }
        // captions_, values_ and units_ are parallel: index i is item i of laboratoryItems(),
        // which typed() and showRow() rely on.
        captions_ << caption;
        values_ << value;
        units_ << unit;
        ++line;
    }
    grid->setColumnStretch(2, 1);

    // Made after the fields, so that Tab reaches them after the fields.
    btnNew_ = new QPushButton(newText_, this);
    btnDelete_ = new QPushButton(session.text(9, "Delete"), this);
    btnPrevious_ = new QPushButton(session.text(145, "Previous lab data"), this);
    btnNext_ = new QPushButton(session.text(146, "Next lab data"), this);

    const struct {
        QPushButton* button;
        const char* name;
        void (LaboratoryPanel::*click)();
    } buttons[] = {{btnNew_, "btnNewLab", &LaboratoryPanel::btnNewClick},
                   {btnPrevious_, "btnPreviousLab", &LaboratoryPanel::btnPreviousClick},
                   {btnNext_, "btnNextLab", &LaboratoryPanel::btnNextClick},
                   {btnDelete_, "btnDeleteLab", &LaboratoryPanel::btnDeleteClick}};
    for (const auto& b : buttons) {
        b.button->setObjectName(QLatin1String(b.name));
        // Without auto-default a focused button would take the Enter key from the dialog's default
        // button.
        b.button->setAutoDefault(false);
        connect(b.button, &QPushButton::clicked, this, b.click);
    }
    auto* commands = new QGridLayout;
    commands->addWidget(btnNew_, 0, 0);
    commands->addWidget(btnDelete_, 0, 1);
    commands->addWidget(btnPrevious_, 1, 0);
    commands->addWidget(btnNext_, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(commands);
}

QList<QWidget*> LaboratoryPanel::mnemonicControls() {
    // Only letters and digits found in both texts, case-blind. With "New lab data" and "Save lab
    // data" this gives "elabdata", so any mnemonic given to the button also exists in "Save lab
    // data".
    QString shared;
    for (QChar c : newText_) {
        if (c.isLetterOrNumber() && saveText_.contains(c, Qt::CaseInsensitive))
            shared += c;
    }
    if (!shared.isEmpty())
        btnNew_->setText(shared);
    // Buttons first, then the field captions, in row order.
    QList<QWidget*> controls{btnNew_, btnPrevious_, btnNext_, btnDelete_};
    for (QLabel* caption : captions_)
        controls << caption;
    return controls;
}

void LaboratoryPanel::keepNewButtonMnemonic() {
    // Must run after the window gave its mnemonics, since it reads the letter placed on the
    // button; showState then puts the proper text back with that letter. Without a letter both
    // texts just have their ampersands escaped.
    const QChar letter = mnemonicOf(btnNew_->text());
    newText_ = withMnemonicLetter(newText_, letter);
    saveText_ = withMnemonicLetter(saveText_, letter);
    showState();
}

void LaboratoryPanel::load(int betegAz) {
    editor_.load(betegAz);
    showState();
}

bool LaboratoryPanel::holdsUnsavedEntry() const {
    // A new result with nothing typed counts as nothing to lose.
    return entering() && !typed().isBlank();
}

LaboratoryEntry LaboratoryPanel::typed() const {
    LaboratoryEntry entry;
    for (int i = 0; i < values_.size(); ++i) {
        entry.values << values_[i]->text();
        // The fixed-unit item contributes an empty unit so the two lists keep one entry per item.
        entry.units << (units_[i] ? units_[i]->currentText() : QString());
    }
    return entry;
}

bool LaboratoryPanel::isField(QObject* object) const {
    for (int i = 0; i < values_.size(); ++i) {
        if (object == values_[i] || (units_[i] && object == units_[i]))
            return true;
    }
    return false;
}

bool LaboratoryPanel::eventFilter(QObject* watched, QEvent* event) {
    // While entering, or for anything but a value or unit field, events pass untouched.
    if (entering() || !isField(watched))
        return QGroupBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Focus still reaches the field (the entry starts either way), while clicks are swallowed
        // after starting the entry.
        startEntry();
        // A click on a unit must not open its list over the new result's cholesterol field.
        return event->type() != QEvent::FocusIn;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab pass untouched; any other key starts the entry and is swallowed.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        startEntry();
        return true;
    }
    case QEvent::Wheel:
        return true; // a stored result's unit never changes
    default:
        return false;
    }
}

void LaboratoryPanel::startEntry() {
    // A second call while entering must not reset the entry or move the cursor.
    if (entering())
        return;
    editor_.startEntry();
    for (QComboBox* unit : units_) {
        // A unit list showing nothing (its stored unit was not in the list) gets its first unit,
        // so every new result has one.
        if (unit && unit->currentIndex() < 0)
            unit->setCurrentIndex(0);
    }
    showState();
    values_.front()->setFocus(Qt::OtherFocusReason);
}

void LaboratoryPanel::btnNewClick() {
    if (!entering()) {
        startEntry();
        return;
    }
    // On refusal the cursor stays in the fields where refused() put it; only a stored entry
    // returns focus to the button.
    if (leaveEntry())
        btnNew_->setFocus(Qt::OtherFocusReason);
}

bool LaboratoryPanel::refused(const Outcome& outcome) {
    // An Outcome that converts to true means done; anything else is warned about with message 150.
    if (outcome)
        return false;
    dialogs().warn(session_.text(150, "The laboratory data could not be saved. Please check the "
                                      "values."));
    values_.front()->setFocus(Qt::OtherFocusReason);
    return true;
}

bool LaboratoryPanel::leaveEntry() {
    if (!entering())
        return true;
    // Taken before leaving, because afterwards entering() is false and holdsUnsavedEntry() would
    // always be false. Leaving a blank entry stores nothing and emits nothing.
    const bool stores = holdsUnsavedEntry();
    if (refused(editor_.leaveEntry(typed(), today_())))
        return false;
    showState();
    if (stores)
        emit resultsChanged();
    return true;
}

void LaboratoryPanel::discardEntry() {
    editor_.discardEntry();
    showState();
}

void LaboratoryPanel::btnPreviousClick() {
    // The editor stores a typed entry before browsing, so the same before-and-after check decides
    // the signal.
    const bool stores = holdsUnsavedEntry();
    if (refused(editor_.previous(typed(), today_())))
        return;
    showState();
    if (stores)
        emit resultsChanged();
}

void LaboratoryPanel::btnNextClick() {
    const bool stores = holdsUnsavedEntry();
    if (refused(editor_.next(typed(), today_())))
        return;
    showState();
    if (stores)
        emit resultsChanged();
}

void LaboratoryPanel::btnDeleteClick() {
    // Without a stored result shown, Delete does nothing and no question is asked.
    if (!editor_.canDelete())
        return;
    if (!dialogs().askYesNo(
            session_.text(1200, "Do you want to delete the laboratory data shown?")))
        return;
    editor_.deleteShown();
    showState();
    emit resultsChanged();
}

void LaboratoryPanel::showState() {
    const bool entry = entering();
    // A new entry shows empty editable fields dated today; the unit lists keep what the last shown
    // result left in them.
    if (entry) {
        for (QLineEdit* value : values_) {
            value->setReadOnly(false);
            value->clear();
        }
        lblDate_->setText(today_().toString(datePattern_));
    } else {
        // A null row (no results) blanks every value and the date.
        showRow(editor_.shownRow());
    }
    btnNew_->setText(entry ? saveText_ : newText_);
    btnDelete_->setEnabled(editor_.canDelete());
    btnPrevious_->setEnabled(editor_.canGoPrevious());
    btnNext_->setEnabled(editor_.canGoNext());
}

void LaboratoryPanel::showRow(const Row* row) {
    // Indexed with the same i as values_, which was built from this list.
    const std::vector<LaboratoryItem>& items = laboratoryItems();
    for (int i = 0; i < values_.size(); ++i) {
        const LaboratoryItem& item = items[size_t(i)];
        values_[i]->setReadOnly(true);
        values_[i]->setText(row && !row->isNull(item.value())
                                ? laboratoryValueText(row->real(item.value()))
                                : QString());
        // A new result starts with the units of the one shown: a laboratory keeps its units.
        if (row && units_[i])
            units_[i]->setCurrentIndex(units_[i]->findText(row->text(item.unit())));
    }
    // A missing or zero day count shows no date rather than the date that day zero stands for.
    const bool dated = row && !row->isNull(u"Labor_datum") && row->dayCount(u"Labor_datum") != 0;
    lblDate_->setText(dated ? dateOfDayCount(row->dayCount(u"Labor_datum")).toString(datePattern_)
                            : QString());
}

} // namespace diurna
