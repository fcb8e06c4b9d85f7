#pragma once

#include "Aktualisierung/UpdateService.h"

namespace velvorn {

class Aktualisierung;

// The window's view of the application's update check.
class AktualisierungsDienst final : public UpdateService {
    Q_OBJECT

public:
    explicit AktualisierungsDienst(Aktualisierung& aktualisierung, QObject* parent = nullptr);

    bool kannPruefen() const override;
    void jetztPruefen() override;

private:
    Aktualisierung& m_aktualisierung;
};

} // namespace velvorn
