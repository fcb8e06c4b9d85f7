/*
 * Declares the overview row, which watches a session it does not own and reads the shared occasion
 * from the recorders. The getters hand out the row's parts, while its content changes through the
 * private refresh.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace velvorn {

class HyperDeckRecorders;
class HyperDeckSession;
class KitButton;
class LineLimitedLabel;
class Localization;
class StatusDot;

// One recorder in the all-devices overview: its light, name, short label, timecode and
// slot, and record or stop while it is connected (else its connection state).
class HyperDeckUebersichtZeile final : public QWidget {
    Q_OBJECT

public:
    HyperDeckUebersichtZeile(HyperDeckSession& session, HyperDeckRecorders& recorders, const Localization& localization,
                             QWidget* parent = nullptr);

    // Null once the session has been destroyed, so callers need to check it.
    HyperDeckSession* session() const { return m_session; }
    StatusDot* dot() const { return m_dot; }
    LineLimitedLabel* nameLabel() const { return m_name; }
    QLineEdit* shortLabelField() const { return m_shortLabel; }
    QLabel* timecodeLabel() const { return m_timecode; }
    LineLimitedLabel* einschubLabel() const { return m_einschub; }
    KitButton* actionButton() const { return m_action; }
    QLabel* stateLabel() const { return m_state; }
    // True while the last refresh found the recorder recording.
    bool isRaised() const { return m_raised; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    QPointer<HyperDeckSession> m_session;
    QPointer<HyperDeckRecorders> m_recorders;
    // Not guarded like the two pointers above: the localization has to live longer than the row.
    const Localization& m_localization;
    StatusDot* m_dot;
    LineLimitedLabel* m_name;
    QLineEdit* m_shortLabel;
    QLabel* m_timecode;
    LineLimitedLabel* m_einschub;
    KitButton* m_action;
    QLabel* m_state;
    // Written by refresh and read by paintEvent. It starts false, so a session already recording
    // counts as a change on the first refresh.
    bool m_raised = false;
};

} // namespace velvorn
