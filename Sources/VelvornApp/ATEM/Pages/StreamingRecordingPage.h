#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace velvorn {

class ATEMSession;
class Localization;
class MessageLine;
class RecordingPanel;
class StreamingPanel;

// The page "Streaming & Recording" of one switcher. The panels exist only while the
// switcher is connected; they are built afresh (and load the session's settings) each time
// it connects.
class StreamingRecordingPage final : public QWidget {
    Q_OBJECT

public:
    StreamingRecordingPage(ATEMSession& session, const Localization& localization, QWidget* parent = nullptr);

    MessageLine* noticeLine() const { return m_notice; }
    // None while the switcher is not connected.
    StreamingPanel* streamingPanel() const { return m_streaming; }
    RecordingPanel* recordingPanel() const { return m_recording; }

private:
    void build();
    void refresh();
    void showNotice();

    ATEMSession& m_session;
    const Localization& m_localization;
    QWidget* m_frame = nullptr;
    QVBoxLayout* m_frameColumn = nullptr;
    MessageLine* m_notice = nullptr;
    QWidget* m_body = nullptr;
    std::optional<bool> m_bodyConnected;
    StreamingPanel* m_streaming = nullptr;
    RecordingPanel* m_recording = nullptr;
};

} // namespace velvorn
