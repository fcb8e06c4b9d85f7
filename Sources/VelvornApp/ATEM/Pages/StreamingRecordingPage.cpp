/*
 * Shows a notice line above a body that holds either the not-connected message or the streaming
 * and recording panels. The constructor hands build and refresh to wireSwitcherPage, which runs
 * build once and refresh on each change of the session. A refresh updates the notice and passes
 * the change on to the existing panels; only a flip of the connection replaces the body.
 */
#include "ATEM/Pages/StreamingRecordingPage.h"

#include "ATEM/ATEMSession.h"
#include "ATEM/Pages/PageParts.h"
#include "UI/LanguageFollow.h"
#include "ATEM/Pages/SwitcherPageWiring.h"
#include "ATEM/Pages/StreamingPanel.h"
#include "Sprache/Localization.h"
#include "UI/MessageLine.h"
#include "UI/SectionHeading.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velvorn {

StreamingRecordingPage::StreamingRecordingPage(ATEMSession& session, const Localization& localization,
                                               QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_localization(localization)
{
    PageParts::wireSwitcherPage(this, session, localization, &StreamingRecordingPage::build, &StreamingRecordingPage::refresh);
}

void StreamingRecordingPage::build()
{
    m_frameColumn = PageParts::freshFrame(this, m_frame);
    auto* heading = new SectionHeading(QString());
    m_frameColumn->addWidget(heading);
    m_notice = new MessageLine(2, systemFont(11), Theme::textSecondary());
    m_frameColumn->addWidget(m_notice);
    followLanguage(m_localization, this, [this, heading] {
        heading->titleLabel()->setText(m_localization.text(QStringLiteral("Streaming & Recording")));
        showNotice();
    });
    // Needs m_frameColumn and m_notice, which are set above.
    refresh();
}

void StreamingRecordingPage::showNotice()
{
    // The streaming notice wins when both are set.
    const auto& notice = m_session.streamingNotice() ? m_session.streamingNotice() : m_session.recordingNotice();
    m_notice->setText(notice ? m_localization.render(*notice) : QString());
}

void StreamingRecordingPage::refresh()
{
    showNotice();

    const bool connected = m_session.state().isConnected();
    // m_bodyConnected starts empty and so equals neither true nor false, which makes the first
    // call build a body.
    if (m_bodyConnected == connected) {
        if (m_streaming)
            m_streaming->refresh();
        if (m_recording)
            m_recording->refresh();
        return;
    }
    // The panels go with the body, so both pointers must be cleared before anything reads them
    // again. On the first call m_body is null and the delete does nothing.
    delete m_body;
    m_streaming = nullptr;
    m_recording = nullptr;
    m_bodyConnected = connected;
    if (!connected) {
        m_body = new QWidget;
        auto* column = new QVBoxLayout(m_body);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(PageParts::notConnectedNotice(m_localization));
        column->addStretch(1);
    } else {
        auto* list = new RowList(16);
        m_streaming = new StreamingPanel(m_session, m_localization);
        m_recording = new RecordingPanel(m_session, m_localization);
        list->setRows({m_streaming, m_recording});
        m_body = list;
    }
    m_frameColumn->addWidget(m_body, 1);
}

} // namespace velvorn
