#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace velvorn {

class HyperDeckRecorders;
class HyperDeckSession;
class KitButton;
class Localization;

// Recording on one recorder: the occasion shared by all recorders, this recorder's short
// label, the name the recording will carry, and record or stop.
class HyperDeckAufnahmePanel final : public QWidget {
    Q_OBJECT

public:
    HyperDeckAufnahmePanel(HyperDeckSession& session, HyperDeckRecorders& recorders, const Localization& localization,
                           QWidget* parent = nullptr);

    QLineEdit* occasionField() const { return m_occasion; }
    QLineEdit* shortLabelField() const { return m_shortLabel; }
    QLabel* dateinameLabel() const { return m_dateiname; }
    KitButton* recordButton() const { return m_record; }
    KitButton* stopButton() const { return m_stop; }

private:
    void refresh();

    QPointer<HyperDeckSession> m_session;
    QPointer<HyperDeckRecorders> m_recorders;
    const Localization& m_localization;
    QLineEdit* m_occasion;
    QLineEdit* m_shortLabel;
    QLabel* m_dateiname;
    KitButton* m_record;
    KitButton* m_stop;
};

} // namespace velvorn
