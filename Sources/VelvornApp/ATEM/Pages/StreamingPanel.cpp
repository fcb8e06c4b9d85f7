/*
 * Shows and edits the switcher's streaming and recording settings in two panels that read
 * everything from a shared ATEMSession. refresh() copies settings into the fields only when they
 * differ from the ones last loaded, then updates the status and swaps Start and Stop. Buttons go
 * the other way: they start session commands and read no result, so their effect appears with a
 * later refresh(). A language change rewords the panels without reloading the settings. The
 * session and the localization are held by reference and must outlive both panels.
 */
#include "ATEM/Pages/StreamingPanel.h"

#include "ATEM/ATEMSession.h"
#include "ATEM/Pages/PageParts.h"
#include "UI/LanguageFollow.h"
#include "ATEM/Pages/StreamingEntries.h"
#include "Sprache/Localization.h"
#include "UI/DarkFieldAppearance.h"
#include "UI/FlowRow.h"
#include "UI/FocusHandOver.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/PlainLabel.h"
#include "UI/StatusDot.h"
#include "UI/StatusPresentation.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace velvorn {

using namespace StreamingEntries;

namespace {

QLineEdit* field(const QString& placeholder, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    DarkFieldAppearance::apply(edit);
    return edit;
}

// A field with its unit after it, for the bit rates.
QWidget* withUnit(QLineEdit* edit, const Localization& localization, const QString& unit)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    edit->setFixedWidth(100);
    // Adding the field to the row moves it from the panel it was created in to this box.
    row->addWidget(edit);
    row->addWidget(PageParts::wordsLabel(localization, unit, systemFont(12), Theme::textSecondary()));
    row->addStretch(1);
    return box;
}

QGridLayout* fieldGrid()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // Gives all spare width to the controls in column 1, so the titles in column 0 stay as narrow
    // as their text.
    grid->setColumnStretch(1, 1);
    return grid;
}

void addGridRow(QGridLayout* grid, const Localization& localization, const QString& title, QWidget* control)
{
    // Taken before anything is added, so each call appends one row below the last. Title and
    // control must share this number.
    const int row = grid->rowCount();
    grid->addWidget(PageParts::wordsLabel(localization, title, systemFont(13), Theme::textSecondary()), row, 0,
                    Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(control, row, 1);
}

// Heading row of a panel: title, gap, light and state text.
QHBoxLayout* headingRow(const Localization& localization, const QString& title, StatusDot* dot, QLabel* state)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(PageParts::wordsLabel(localization, title, systemFont(14, QFont::DemiBold), Theme::textPrimary()));
    row->addStretch(1);
    row->addWidget(dot);
    row->addWidget(state);
    return row;
}

// Start and Stop both sit in the row, and the panel's refresh() shows one of them at a time.
QHBoxLayout* buttonRow(KitButton* save, KitButton* start, KitButton* stop)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(save);
    row->addWidget(start);
    row->addWidget(stop);
    row->addStretch(1);
    return row;
}

QVBoxLayout* panelColumn(QWidget* panel)
{
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    return column;
}

// A target disk: its name on the raised colour, corners rounded.
class DiskChip final : public QWidget {
public:
    explicit DiskChip(const QString& name)
        : m_name(name)
    {
        setFont(systemFont(11));
        // Fixed in both directions, so a layout gives the chip exactly its sizeHint().
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The name is painted and not held by a label, so assistive technology can only learn it
        // from here.
        setAccessibleName(name);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // Leaves 6 points at each side and 2 above and below: a name 50 wide in a font 14 high
        // gives 62 by 18. The font must be set before this is asked.
        return {metrics.horizontalAdvance(m_name) + 12, metrics.height() + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without this the rounded fill would also get an outline; the pen is set again for the
        // text.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::panelRaised());
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        painter.setPen(Theme::textSecondary());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_name);
    }

private:
    QString m_name;
};

void showState(MediaTransportState state, StatusDot* dot, QLabel* label, const Localization& localization)
{
    dot->setColor(stateColor(state));
    // The function needs its namespace here because the parameter of the same name hides it.
    label->setText(velvorn::label(state, localization));
}

} // namespace

StreamingPanel::StreamingPanel(ATEMSession& session, const Localization& localization, QWidget* parent)
    : PanelBackground(false, parent)
    , m_session(session)
    , m_localization(localization)
    , m_service(field(QString(), this))
    , m_url(field(QString(), this))
    , m_key(field(QString(), this))
    , m_video(field(QString(), this))
    , m_audio(field(QString(), this))
    , m_dot(new StatusDot(Theme::textSecondary(), this))
    , m_stateLabel(plainLabel(QString(), systemFont(12), Theme::textSecondary(), this))
    , m_statusLine(new MessageLine(1, systemFont(11), Theme::textSecondary(), this))
    , m_save(new KitButton(QString(), SecondaryButtonStyle{}, this))
    , m_start(new KitButton(QString(), PrimaryButtonStyle{Theme::accent(), false}, this))
    , m_stop(new KitButton(QString(), PrimaryButtonStyle{Theme::accent(), true}, this))
    , m_error(new MessageLine(2, systemFont(11), Theme::danger(), this))
{
    // The key is only ever shown as bullets; a password field also refuses copying it.
    m_key->setEchoMode(QLineEdit::Password);
    m_video->setText(QStringLiteral("6.0"));
    m_audio->setText(QStringLiteral("128"));

    QVBoxLayout* column = panelColumn(this);
    column->addLayout(headingRow(localization, QStringLiteral("Streaming"), m_dot, m_stateLabel));
    column->addWidget(m_statusLine);
    QGridLayout* grid = fieldGrid();
    addGridRow(grid, localization, QStringLiteral("Dienst"), m_service);
    addGridRow(grid, localization, QStringLiteral("URL"), m_url);
    addGridRow(grid, localization, QStringLiteral("Stream Key"), m_key);
    addGridRow(grid, localization, QStringLiteral("Video-Bitrate"), withUnit(m_video, localization, QStringLiteral("Mbit/s")));
    addGridRow(grid, localization, QStringLiteral("Audio-Bitrate"), withUnit(m_audio, localization, QStringLiteral("kbit/s")));
    column->addLayout(grid);
    column->addLayout(buttonRow(m_save, m_start, m_stop));
    column->addWidget(m_error);

    connect(m_save, &KitButton::clicked, this, &StreamingPanel::save);
    // The lambda refers to the session itself. Passing the panel as context ends the connection
    // when the panel is destroyed.
    connect(m_start, &KitButton::clicked, this, [&session] { PageParts::start(session.startStreaming()); });
    connect(m_stop, &KitButton::clicked, this, [&session] { PageParts::start(session.stopStreaming()); });
    followLanguage(localization, this, [this] { retranslate(); });
    // Comes last because it writes to the fields, status lines and buttons created above.
    refresh();
}

void StreamingPanel::retranslate()
{
    m_service->setPlaceholderText(m_localization.text(QStringLiteral("z. B. YouTube, Twitch, Custom RTMP")));
    m_url->setPlaceholderText(m_localization.text(QStringLiteral("rtmp://…")));
    m_key->setPlaceholderText(m_localization.text(QStringLiteral("Stream Key")));
    m_video->setPlaceholderText(m_localization.text(QStringLiteral("Mbit/s")));
    m_audio->setPlaceholderText(m_localization.text(QStringLiteral("kbit/s")));
    m_save->setTitle(m_localization.text(QStringLiteral("Speichern")));
    m_start->setTitle(m_localization.text(QStringLiteral("Stream starten")));
    m_stop->setTitle(m_localization.text(QStringLiteral("Stream stoppen")));
    // The stored rate in the language's decimal sign, unless the user has typed in the field.
    if (m_loaded && !m_video->isModified()) {
        // The modified flag is set by typing and cleared by setText(), so a freshly loaded rate
        // counts as untouched. A rate of 5800000 can change from "5.8" to "5,8" here, while a
        // half-typed entry stays.
        const QString entry = videoEntry(m_loaded->videoBitrateBitsPerSecond, m_localization.language());
        // Setting the same text again would still move the cursor and drop the undo history.
        if (m_video->text() != entry)
            m_video->setText(entry);
    }
    showStatus();
}

// Overwrites all five fields, including text not yet saved, so refresh() calls it only for
// settings that have changed.
void StreamingPanel::loadFromState()
{
    const StreamingSettings& settings = m_session.streamingSettings();
    // Keeps a copy and not the reference, since the session's own object changes and refresh()
    // needs the earlier values to compare with.
    m_loaded = settings;
    m_service->setText(settings.serviceName);
    m_url->setText(settings.url);
    m_key->setText(settings.streamKey);
    m_video->setText(videoEntry(settings.videoBitrateBitsPerSecond, m_localization.language()));
    m_audio->setText(audioEntry(settings.audioBitrateBitsPerSecond));
}

// Sends the texts as typed, and the rates as parsed: a video entry such as "abc" is saved as the
// default of 6000000. m_loaded stays as it is, so the fields are reloaded once the session holds
// settings that differ from it.
void StreamingPanel::save()
{
    StreamingSettings settings{m_service->text(), m_url->text(), m_key->text(), videoBitsPerSecond(m_video->text()),
                               audioBitsPerSecond(m_audio->text())};
    PageParts::start(m_session.saveStreamingSettings(std::move(settings)));
}

void StreamingPanel::refresh()
{
    // Compares with the settings last loaded and not with the fields, so unsaved typing survives a
    // refresh that only brings a new status. An empty m_loaded differs from any settings, which
    // makes the first call load them.
    if (m_loaded != m_session.streamingSettings())
        loadFromState();
    showStatus();
    const StreamingStatus& status = m_session.streamingStatus();
    // The choice follows the session's state and not the last click, so Stop appears only when the
    // session reports the stream as connecting or active.
    const bool offersStop = streamingOffersStop(status.state);
    if (offersStop)
        showInstead(*m_stop, *m_start);
    else
        showInstead(*m_start, *m_stop);
}

// Kept apart from the field loading so that retranslate() can word the state, status line and
// error anew without touching what the user has typed.
void StreamingPanel::showStatus()
{
    const StreamingStatus& status = m_session.streamingStatus();
    showState(status.state, m_dot, m_stateLabel, m_localization);
    const bool active = status.state == MediaTransportState::active;
    // The line keeps its room while idle, so Stop stands where Start stood.
    m_statusLine->setText(active ? streamingStatusLine(status, m_localization) : QString());
    // The error belongs to the session, and of the two panels only this one shows it. The line is
    // emptied as soon as the session has no error.
    const auto& error = m_session.errorMessage();
    m_error->setText(error ? m_localization.render(*error) : QString());
}

RecordingPanel::RecordingPanel(ATEMSession& session, const Localization& localization, QWidget* parent)
    : PanelBackground(false, parent)
    , m_session(session)
    , m_localization(localization)
    , m_prefix(field(QString(), this))
    , m_dot(new StatusDot(Theme::textSecondary(), this))
    , m_stateLabel(plainLabel(QString(), systemFont(12), Theme::textSecondary(), this))
    , m_statusLine(new MessageLine(1, systemFont(11), Theme::textSecondary(), this))
    , m_disks(new QWidget(this))
    , m_diskFlow(new FlowRow(6, 6))
    , m_save(new KitButton(QString(), SecondaryButtonStyle{}, this))
    , m_start(new KitButton(QString(), PrimaryButtonStyle{Theme::accent(), false}, this))
    , m_stop(new KitButton(QString(), PrimaryButtonStyle{Theme::accent(), true}, this))
{
    QVBoxLayout* column = panelColumn(this);
    column->addLayout(headingRow(localization, QStringLiteral("Recording"), m_dot, m_stateLabel));
    column->addWidget(m_statusLine);
    QGridLayout* grid = fieldGrid();
    addGridRow(grid, localization, QStringLiteral("Dateiname"), m_prefix);
    column->addLayout(grid);
    // The flow layout has to be installed before refresh() runs at the end, because showDisks()
    // fills it from there.
    m_disks->setLayout(m_diskFlow);
    m_diskFlow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_disks);
    column->addLayout(buttonRow(m_save, m_start, m_stop));

    connect(m_save, &KitButton::clicked, this, &RecordingPanel::save);
    connect(m_start, &KitButton::clicked, this, [&session] { PageParts::start(session.startRecording()); });
    connect(m_stop, &KitButton::clicked, this, [&session] { PageParts::start(session.stopRecording()); });
    // The target disks need no rewording here: their caption follows the language itself, and disk
    // names are not translated.
    followLanguage(localization, this, [this] {
        m_prefix->setPlaceholderText(m_localization.text(QStringLiteral("Präfix")));
        m_save->setTitle(m_localization.text(QStringLiteral("Speichern")));
        m_start->setTitle(m_localization.text(QStringLiteral("Aufnahme starten")));
        m_stop->setTitle(m_localization.text(QStringLiteral("Aufnahme stoppen")));
        showStatus();
    });
    refresh();
}

void RecordingPanel::save()
{
    // Starts from a copy of the session's settings, so the values this panel does not edit, such
    // as the target disks, are sent back unchanged.
    RecordingSettings settings = m_session.recordingSettings();
    settings.filenamePrefix = m_prefix->text();
    PageParts::start(m_session.saveRecordingSettings(std::move(settings)));
}

// Rebuilds the row from nothing, caption included. An item does not own its widget, so both are
// deleted.
void RecordingPanel::showDisks(const std::vector<QString>& names)
{
    while (QLayoutItem* item = m_diskFlow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Hiding the whole box, and not just leaving it empty, keeps the column from reserving a gap
    // for it.
    m_disks->setVisible(!names.empty());
    if (names.empty())
        return;
    m_diskFlow->addWidget(PageParts::wordsLabel(m_localization, QStringLiteral("Ziel-Laufwerke:"), systemFont(11),
                                                Theme::textSecondary()));
    for (const QString& name : names)
        m_diskFlow->addWidget(new DiskChip(name));
}

void RecordingPanel::refresh()
{
    const RecordingSettings& settings = m_session.recordingSettings();
    // As in the streaming panel, a typed prefix is replaced only when the session's settings
    // change. The disk chips are rebuilt under the same condition, so a mere status update does
    // not recreate them.
    if (m_loaded != settings) {
        m_loaded = settings;
        m_prefix->setText(settings.filenamePrefix);
        showDisks(settings.targetDiskNames);
    }
    showStatus();
    const bool offersStop = recordingOffersStop(m_session.recordingStatus().state);
    if (offersStop)
        showInstead(*m_stop, *m_start);
    else
        showInstead(*m_start, *m_stop);
}

// Also runs on a language change. The recording time is shown only while active; otherwise the
// line is empty and the state stands in the heading alone.
void RecordingPanel::showStatus()
{
    const RecordingStatus& status = m_session.recordingStatus();
    showState(status.state, m_dot, m_stateLabel, m_localization);
    const bool active = status.state == MediaTransportState::active;
    m_statusLine->setText(active ? recordingStatusLine(status, m_localization) : QString());
}

} // namespace velvorn
