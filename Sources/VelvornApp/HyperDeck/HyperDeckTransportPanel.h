#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace velvorn {

class HyperDeckSession;
class KitButton;
class Localization;
class MessageLine;

// The transport of one recorder: its status word, the timecode, play, stop, re-read and
// identify, and the slot it is on.
class HyperDeckTransportPanel final : public QWidget {
    Q_OBJECT

public:
    HyperDeckTransportPanel(HyperDeckSession& session, const Localization& localization, QWidget* parent = nullptr);

    QLabel* zustandLabel() const { return m_zustand; }
    QLabel* timecodeLabel() const { return m_timecode; }
    MessageLine* slotLabel() const { return m_slot; }
    KitButton* playButton() const { return m_play; }
    KitButton* stopButton() const { return m_stop; }
    KitButton* refreshButton() const { return m_refresh; }
    KitButton* identifyButton() const { return m_identify; }

private:
    void refresh();

    QPointer<HyperDeckSession> m_session;
    const Localization& m_localization;
    QLabel* m_zustand;
    QLabel* m_timecode;
    MessageLine* m_slot;
    KitButton* m_play;
    KitButton* m_stop;
    KitButton* m_refresh;
    KitButton* m_identify;
};

} // namespace velvorn
