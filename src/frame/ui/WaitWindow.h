#pragma once

#include <QWidget>

class QLabel;

namespace diurna {

// "Please wait" with one text in the middle; shown without waiting and painted at once, closed
// by the caller.
class WaitWindow : public QWidget {
    Q_OBJECT

  public:
    explicit WaitWindow(const QString& caption, QWidget* parent = nullptr);

    void showText(const QString& text);

  private:
    QLabel* text_;
};

} // namespace diurna
