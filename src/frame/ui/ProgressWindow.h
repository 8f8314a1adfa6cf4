#pragma once

#include <QWidget>

class QProgressBar;

namespace diurna {

// Shows how far a copy has come; its caption is message 318.
class ProgressWindow : public QWidget {
    Q_OBJECT

  public:
    explicit ProgressWindow(const QString& caption, QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    void setValue(int value);

  signals:
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QProgressBar* bar_;
};

} // namespace diurna
