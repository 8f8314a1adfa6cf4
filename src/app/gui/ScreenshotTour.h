#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace diurna {

class ProgramRun;

// A service option for documentation and checks (DIURNA_SCREENSHOTS=DIR): every window of a
// first start is saved as a picture once it is on the screen: the identity window (then closed
// as the user would), the main window, and the about box; then the program ends.
class ScreenshotTour : public QObject {
    Q_OBJECT

  public:
    ScreenshotTour(QString directory, QObject* parent = nullptr);

    // The main window is on the screen.
    void mainWindowShown(QWidget* mainWindow);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void save(QWidget* window, const QString& name);

    QString directory_;
};

} // namespace diurna
