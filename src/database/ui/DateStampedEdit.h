#pragma once

#include <QPlainTextEdit>

namespace diurna {

// A free text kept as a diary: entering it adds a line with today's date, leaving it takes that
// line away again when nothing was written after it.
class DateStampedEdit : public QPlainTextEdit {
    Q_OBJECT

  public:
    // `dateFormat` is the language's date format (message 73).
    explicit DateStampedEdit(QString dateFormat, QWidget* parent = nullptr);

    // Shows a stored text (no stamp is pending after it).
    void setDiaryText(const QString& text);
    // The text without an unused stamp line (for storing while the field still has the focus).
    QString textWithoutUnusedStamp() const;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QString currentStamp() const;

    QString dateFormat_;
    QString stamp_; // the stamp line added on entry, until it is taken away
};

} // namespace diurna
