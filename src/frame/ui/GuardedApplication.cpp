#include "frame/ui/GuardedApplication.h"

#include "frame/ui/Dialogs.h"

#include <cstdio>
#include <exception>

namespace diurna {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        std::fprintf(stderr, "diurna: %s\n", qPrintable(text));
        dialogs().error(text);
    }
    return false;
}

} // namespace diurna
