/*
 * Reports kannPruefen() to a callback, first directly and then after every changed(), reading the
 * value afresh from the service each time.
 */
#include "Aktualisierung/UpdateService.h"

namespace velvorn {

void followKannPruefen(UpdateService* service, QObject* context, const std::function<void(bool)>& follow)
{
    if (!service) {
        follow(false);
        return;
    }
    follow(service->kannPruefen());
    QObject::connect(service, &UpdateService::changed, context, [service, follow] { follow(service->kannPruefen()); });
}

} // namespace velvorn
