#pragma once

#include "frame/ui/GuardedApplication.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

// Window tests run offscreen with a private runtime directory for their local sockets.
#define DIURNA_WINDOW_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char** argv) {                                                              \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        QTemporaryDir runtime;                                                                     \
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());                                       \
        diurna::GuardedApplication app(argc, argv);                                                \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
