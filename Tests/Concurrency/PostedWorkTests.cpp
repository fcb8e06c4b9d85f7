#include "Concurrency/PostedWork.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <gtest/gtest.h>

#include <functional>

using namespace velvorn;

// At the end of the program, posted work that posts more runs to its end too.
TEST(PostedWork, AChainOfQueuedCallsRunsToItsEnd)
{
    int ran = 0;
    std::function<void(int)> step = [&](int left) {
        ++ran;
        if (left > 0)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [&step, left] { step(left - 1); }, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&step] { step(2); }, Qt::QueuedConnection);
    runPostedWork();
    EXPECT_EQ(ran, 3);
}
