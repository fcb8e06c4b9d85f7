#include "Concurrency/PostedWork.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace velvorn {

namespace {

// A bound for work that keeps posting more of itself, so the end of the program comes.
constexpr int postedRoundsAtMost = 1000;

// Counts the events the application hands out while it lives.
class DeliveryCount final : public QObject {
public:
    DeliveryCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~DeliveryCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void runPostedWork()
{
    if (!QCoreApplication::instance())
        return;
    // One pass runs only what was posted before it: work that posts more (a chain of
    // queued calls, a task resumed through the loop that posts its end) runs in later
    // passes, until one finds nothing left.
    for (int round = 0; round < postedRoundsAtMost; ++round) {
        DeliveryCount delivered;
        QCoreApplication::sendPostedEvents();
        if (delivered.count == 0)
            return;
    }
}

} // namespace velvorn
