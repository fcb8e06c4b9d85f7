#pragma once

#include "Models/RecordingSettings.h"
#include "Models/StreamingSettings.h"
#include "UI/PanelBackground.h"

#include <optional>

class QLabel;
class QLineEdit;

namespace velvorn {

class ATEMSession;
class FlowRow;
class KitButton;
class Localization;
class MessageLine;
class StatusDot;

// The streaming panel: service, address, stream key (shown masked only) and bit rates,
// saved by "Speichern"; start and stop; the stream's state; the session's error text.
class StreamingPanel final : public PanelBackground {
    Q_OBJECT

public:
    StreamingPanel(ATEMSession& session, const Localization& localization, QWidget* parent = nullptr);

    // Follows the session; the fields are reloaded only when its settings changed value.
    void refresh();
    // The five fields from the session's settings.
    void loadFromState();
    // The fields as settings, handed to the session.
    void save();

    QLineEdit* serviceField() const { return m_service; }
    QLineEdit* urlField() const { return m_url; }
    QLineEdit* keyField() const { return m_key; }
    QLineEdit* videoField() const { return m_video; }
    QLineEdit* audioField() const { return m_audio; }
    KitButton* saveButton() const { return m_save; }
    KitButton* startButton() const { return m_start; }
    KitButton* stopButton() const { return m_stop; }
    MessageLine* statusLine() const { return m_statusLine; }
    QLabel* stateLabel() const { return m_stateLabel; }
    MessageLine* errorLine() const { return m_error; }

private:
    void retranslate();
    // State, status line and error text, in the current language.
    void showStatus();

    ATEMSession& m_session;
    const Localization& m_localization;
    QLineEdit* m_service;
    QLineEdit* m_url;
    QLineEdit* m_key;
    QLineEdit* m_video;
    QLineEdit* m_audio;
    StatusDot* m_dot;
    QLabel* m_stateLabel;
    MessageLine* m_statusLine;
    KitButton* m_save;
    KitButton* m_start;
    KitButton* m_stop;
    MessageLine* m_error;
    std::optional<StreamingSettings> m_loaded;
};

// The recording panel: file-name prefix saved by "Speichern", the target disks, start and
// stop, and the recording's state.
class RecordingPanel final : public PanelBackground {
    Q_OBJECT

public:
    RecordingPanel(ATEMSession& session, const Localization& localization, QWidget* parent = nullptr);

    void refresh();
    // The session's settings with the prefix as typed.
    void save();

    QLineEdit* prefixField() const { return m_prefix; }
    KitButton* saveButton() const { return m_save; }
    KitButton* startButton() const { return m_start; }
    KitButton* stopButton() const { return m_stop; }
    MessageLine* statusLine() const { return m_statusLine; }
    QWidget* diskRow() const { return m_disks; }

private:
    void showDisks(const std::vector<QString>& names);
    void showStatus();

    ATEMSession& m_session;
    const Localization& m_localization;
    QLineEdit* m_prefix;
    StatusDot* m_dot;
    QLabel* m_stateLabel;
    MessageLine* m_statusLine;
    QWidget* m_disks;
    FlowRow* m_diskFlow;
    KitButton* m_save;
    KitButton* m_start;
    KitButton* m_stop;
    std::optional<RecordingSettings> m_loaded;
};

} // namespace velvorn
