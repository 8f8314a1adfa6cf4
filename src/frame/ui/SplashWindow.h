#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace diurna {

struct Session;

// The splash picture with the version and release date; at start-up it carries the gauge that
// follows the creation of the windows, as the about box it has a close button instead.
class SplashWindow : public QDialog {
    Q_OBJECT

  public:
    enum class Mode { StartUp, About };

    SplashWindow(const Session& session, Mode mode, QWidget* parent = nullptr);

    // The gauge's full scale and one step forward (the gauge advances even where the brand
    // hides it).
    void setSteps(int steps);
    void step();
    int stepsDone() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void placeBrandLabels(const Session& session);

    QImage picture_;
    QProgressBar* gauge_;
    QPushButton* close_;
};

} // namespace diurna
