#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace velvorn::test {

// Runs every test inside one Qt application of type `Application`, offscreen, so that
// coroutines, timers, sockets (and, with a widget application, widgets) run without a display.
template <typename Application>
int runAllTests(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace velvorn::test
