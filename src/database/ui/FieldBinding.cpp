/*
 * Binds line and multi-line edits to row columns: `add` records each pair, `show` copies row text
 * into the edits, and `store` writes changed text back. `field` finds an edit by column. Diary
 * edits (DateStampedEdit) are read and written through their own calls rather than as plain text.
 */
#include "database/ui/FieldBinding.h"

#include "database/Row.h"
#include "database/SchemaCatalogue.h"
#include "database/ui/DateStampedEdit.h"
#include "database/ui/PlainText.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace diurna {

void FieldBinding::add(const QString& column, QLineEdit* edit, const char* table) {
    // The column's definition is looked up in the named table's catalogue entry; a length limit is
    // set only when that column exists and its maxLength is positive, otherwise the edit keeps its
    // default limit.
    if (const ColumnDef* def = tableDef(QString::fromLatin1(table)).column(column);
        def && def->maxLength > 0)
        edit->setMaxLength(def->maxLength);
    lines_.append({column, edit});
}

void FieldBinding::add(const QString& column, QPlainTextEdit* edit) {
    memos_.append({column, edit});
}

void FieldBinding::show(const Row& row) const {
    for (const Line& line : lines_) {
        line.edit->setText(row.text(line.column));
        // A long text shows its beginning.
        line.edit->setCursorPosition(0);
    }
    for (const Memo& memo : memos_) {
        if (auto* diary = qobject_cast<DateStampedEdit*>(memo.edit))
            diary->setDiaryText(row.text(memo.column));
        else
            memo.edit->setPlainText(row.text(memo.column));
    }
}

void FieldBinding::store(Row& row) const {
    // A column is set only when its text differs, so unchanged columns are never written.
    for (const Line& line : lines_)
        if (line.edit->text() != row.text(line.column))
            row.setText(line.column, line.edit->text());
    for (const Memo& memo : memos_) {
        auto* diary = qobject_cast<DateStampedEdit*>(memo.edit);
        // A diary edit gives its text without an unused stamp; other edits are read through
        // plainTextOf so their no-break spaces survive.
        const QString text = diary ? diary->textWithoutUnusedStamp() : plainTextOf(memo.edit);
        if (text != row.text(memo.column))
            row.setText(memo.column, text);
    }
}

QWidget* FieldBinding::field(const QString& column) const {
    // Matching ignores case. Line edits are searched before memo edits, and nullptr means the
    // column is not bound.
    for (const Line& line : lines_)
        if (line.column.compare(column, Qt::CaseInsensitive) == 0)
            return line.edit;
    for (const Memo& memo : memos_)
        if (memo.column.compare(column, Qt::CaseInsensitive) == 0)
            return memo.edit;
    return nullptr;
}

} // namespace diurna
