#pragma once

#include "frame/CommandButtonLayout.h"

#include <QAbstractButton>

namespace diurna {

// A command button of the main window: a picture of its command over its caption, on a glass
// panel that lights up under the mouse.
class PictureButton : public QAbstractButton {
    Q_OBJECT

  public:
    PictureButton(MainCommand command, const QString& caption, QWidget* parent = nullptr);

    MainCommand command() const { return command_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    MainCommand command_;
    bool hovered_ = false;
};

} // namespace diurna
