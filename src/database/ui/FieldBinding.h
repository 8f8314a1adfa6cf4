#pragma once

#include <QString>
#include <QVector>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace diurna {

class Row;

// The edit fields of a details window and the columns they show: filled from a row, written
// back into it, and found by column when a refusal gives the focus back.
class FieldBinding {
  public:
    // A one-line field; its length limit is the column's (SchemaCatalogue).
    void add(const QString& column, QLineEdit* edit, const char* table);
    void add(const QString& column, QPlainTextEdit* edit);

    void show(const Row& row) const;
    // Writes the fields whose text differs from the row's into it.
    void store(Row& row) const;
    QWidget* field(const QString& column) const;

  private:
    struct Line {
        QString column;
        QLineEdit* edit;
    };
    struct Memo {
        QString column;
        QPlainTextEdit* edit;
    };
    QVector<Line> lines_;
    QVector<Memo> memos_;
};

} // namespace diurna
