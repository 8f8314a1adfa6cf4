#pragma once

#include <QComboBox>

namespace diurna {

// The interval and length fields of the protocol windows: a list to choose from, and at most two
// digits typed, corrected on every change (ProtocolInputRules).
class ProtocolNumberBox : public QComboBox {
    Q_OBJECT

  public:
    enum class Kind { Interval, Length };

    explicit ProtocolNumberBox(Kind kind, QWidget* parent = nullptr);

    QString value() const { return currentText(); }
    void setValue(const QString& text);
    void setValue(int number) { setValue(number > 0 ? QString::number(number) : QString()); }

  private:
    void correct(const QString& typed);

    Kind kind_;
    bool correcting_ = false;
};

} // namespace diurna
