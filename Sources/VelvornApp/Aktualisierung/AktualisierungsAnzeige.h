#pragma once

#include <QObject>
#include <QPointer>

namespace velvorn {

class Aktualisierung;
class AktualisierungsDialog;
class Localization;

// Shows the update check in its dialog whenever the check asks to be shown. A child of
// the check: the dialog goes with it.
class AktualisierungsAnzeige final : public QObject {
    Q_OBJECT

public:
    AktualisierungsAnzeige(Aktualisierung& aktualisierung, Localization& localization);
    ~AktualisierungsAnzeige() override;

    // The dialog, while it exists.
    AktualisierungsDialog* dialog() const;

private:
    void zeigen();

    Aktualisierung& m_aktualisierung;
    Localization& m_localization;
    QPointer<AktualisierungsDialog> m_dialog;
};

} // namespace velvorn
