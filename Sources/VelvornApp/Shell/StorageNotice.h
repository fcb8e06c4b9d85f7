#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;

namespace velvorn {

class Ablagehinweise;
class KitButton;
class Localization;

// The notices about what is stored (that the settings cannot be kept, which simulators could
// not be restored), in a panel floating over the foot of `over`: appearing, it moves nothing.
// "Schließen" puts the notices shown away: one comes back only after it went and is to be
// said again. The panel goes by itself once there is nothing to say.
class StorageNotice final : public QWidget {
    Q_OBJECT

public:
    StorageNotice(const Localization& localization, const Ablagehinweise& hinweise, QWidget* over);

    QLabel* label() const { return m_label; }
    KitButton* closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void place();

    const Localization& m_localization;
    const Ablagehinweise& m_hinweise;
    QWidget* m_over;
    QLabel* m_label;
    KitButton* m_close;
    QStringList m_shown;
    QStringList m_putAway;
};

} // namespace velvorn
