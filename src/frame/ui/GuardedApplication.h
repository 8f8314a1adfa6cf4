#pragma once

#include <QApplication>

namespace diurna {

// The program's application object. An exception that escapes a user's action (an unexpected
// database or file error) ends that action with one error box instead of the program; whatever
// the action wrote in several rows has been rolled back by its transaction by then.
class GuardedApplication : public QApplication {
    Q_OBJECT

  public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace diurna
