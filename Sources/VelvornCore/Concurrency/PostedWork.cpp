#include "Concurrency/PostedWork.h"

#include <QCoreApplication>

namespace velvorn {

void runPostedWork()
{
    QCoreApplication::sendPostedEvents();
}

} // namespace velvorn
