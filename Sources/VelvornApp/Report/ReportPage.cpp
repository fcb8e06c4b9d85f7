/*
 * Shows what the overview PDF will contain and the buttons that copy, save or share it. rebuild()
 * throws the content away and makes it anew from the current devices; it runs at construction, on
 * refresh() and on each show. The desktop's answer instead changes the existing widgets in place
 * through takeDesktopAnswer(). Clicks go to m_export, and showActionResult() then reads its
 * message back, so a result lives there and survives a rebuild.
 */
#include "Report/ReportPage.h"

#include "Desktop/PlatformWording.h"
#include "Report/ReportBuilder.h"
#include "Report/XdgReportDesktop.h"
#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/PopupPlacement.h"
#include "UI/SectionHeading.h"
#include "UI/Symbol.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace velvorn {

namespace {

QLabel* wrappedLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    QLabel* label = plainLabel(text, font, color, parent);
    label->setWordWrap(true);
    return label;
}

// A panel that holds `layout`'s widgets with the given padding, across the full width.
PanelBackground* paddedPanel(QVBoxLayout* layout, int padding)
{
    // `inner` takes over the layout and becomes the parent of the widgets already in it, including
    // those made without one.
    auto* inner = new QWidget;
    inner->setLayout(layout);
    layout->setContentsMargins(padding, padding, padding, padding);
    return panel(inner, false);
}

} // namespace

// m_export works on `*m_desktop`, so the pointer has to be set first; the page's share in it keeps
// the desktop alive. The source reader is copied, as page and export each call it.
ReportPage::ReportPage(const Localization& texts, ReportExport::SourceReader sources,
                       std::shared_ptr<ReportDesktop> desktop, PrivateFolder sharedFiles, QWidget* parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_sources(std::move(sources))
    , m_desktop(std::move(desktop))
    , m_export(*m_desktop, std::move(sharedFiles), m_sources, texts)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    scroll->setWidget(m_content);
    scroll->viewport()->setAutoFillBackground(false);
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(20, 20, 20, 20);
    m_layout->setSpacing(16);
    // The desktop answers in the background; the page is there at once and shows the
    // share choice when the answer comes. One question per visit at most.
    connect(m_desktop.get(), &ReportDesktop::answered, this, &ReportPage::takeDesktopAnswer);
    // Built first, so that an answer finds buttons to change. When the last answer is still fresh
    // no new one need come; rebuild() has then already used it.
    rebuild();
    m_desktop->ask();
}

void ReportPage::refresh() { rebuild(); }

// Devices may have changed while the page was hidden, so every show reads them again. The first
// show therefore repeats the constructor's rebuild.
void ReportPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    rebuild();
}

void ReportPage::rebuild()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once because deleteLater() leaves it in place until the event loop runs.
            // Deferring matters when one of these widgets' own signals sets off the rebuild.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Forgotten before anything new is made: without devices they stay null, and an answer or
    // result arriving then must not reach widgets on their way out.
    m_buttonRow = nullptr;
    m_copyButton = m_shareButton = m_saveButton = nullptr;
    m_message = nullptr;
    m_whatsAppHint = m_shareAndSaveHint = nullptr;

    auto* heading = new SectionHeading(QString(), QString());
    worded(m_texts, heading->titleLabel(), QStringLiteral("Übersicht als PDF"));
    worded(m_texts, heading->subtitleLabel(),
           QStringLiteral("Ein Blatt mit Beschriftungen, Routing und Tastenbelegung — zum Weitergeben oder "
                          "Ausdrucken."));
    m_layout->addWidget(heading);
    const ReportSources sources = m_sources();
    if (!sources.hasDevices()) {
        m_layout->addWidget(worded(m_texts, wrappedLabel(QString(), systemFont(13), Theme::textSecondary(), nullptr),
            QStringLiteral("Noch kein Gerät angelegt — auf der Seite „Verbindungen“ eines hinzufügen.")));
    } else {
        const bool whatsAppThere = m_desktop->hasWhatsApp();
        const bool shareOffered = m_desktop->canShare();
        m_layout->addWidget(makeContents(ReportBuilder::summary(sources, m_texts)));
        m_layout->addWidget(makeButtons(whatsAppThere, shareOffered));
        m_layout->addWidget(makeHints());
        // Last, because showActionResult() also needs m_whatsAppHint, which makeHints() creates.
        // It brings back the result of an action from before the rebuild.
        showActionResult();
    }
    m_layout->addStretch(1);
}

QWidget* ReportPage::makeContents(const std::vector<ReportSummaryLine>& lines)
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(8);
    layout->addWidget(worded(m_texts, plainLabel(QString(), systemFont(13, QFont::DemiBold), Theme::textPrimary()),
                             QStringLiteral("Enthalten")));
    std::vector<QLabel*> lineLabels;
    for (const ReportSummaryLine& line : lines) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new SymbolView(line.connected ? QStringLiteral("checkmark.circle") : QStringLiteral("minus.circle"),
                                      line.connected ? Theme::success() : Theme::textSecondary(), 10, QSize(12, 12)),
                       0, Qt::AlignTop);
        lineLabels.push_back(wrappedLabel(line.text, systemFont(12), Theme::textSecondary(), nullptr));
        row->addWidget(lineLabels.back(), 1);
        layout->addLayout(row);
    }
    layout->addSpacing(2);
    layout->addWidget(worded(m_texts, wrappedLabel(QString(), systemFont(11), Theme::textSecondary(), nullptr),
                             QStringLiteral("Nicht verbundene Geräte stehen mit einem Hinweis im PDF statt zu fehlen — "
                                            "so fällt eine Lücke beim Lesen auf.")));
    PanelBackground* contents = paddedPanel(layout, 14);
    // The lines are worded anew from the same devices; a change of devices rebuilds the list.
    QObject::connect(&m_texts, &Localization::changed, contents, [this, lineLabels] {
        // Tied to the panel, so this ends when a rebuild deletes the panel and the labels in it.
        const std::vector<ReportSummaryLine> now = ReportBuilder::summary(m_sources(), m_texts);
        // Stops at the shorter list: with five labels and four lines the fifth keeps its old text
        // until the next rebuild.
        for (std::size_t i = 0; i < lineLabels.size() && i < now.size(); ++i)
            lineLabels[i]->setText(now[i].text);
    });
    return contents;
}

// WhatsApp goes before sharing, sharing before saving. Saving needs no offer from the desktop, so
// it is the choice while no answer is in: (false, false) gives save, (true, true) gives
// copyForWhatsApp.
ReportPage::MainAction ReportPage::mainAction(bool whatsAppThere, bool shareOffered)
{
    if (whatsAppThere)
        return MainAction::copyForWhatsApp;
    return shareOffered ? MainAction::share : MainAction::save;
}

// The buttons keep their places when the desktop's answer comes: the share button, which
// comes with it, is the last one, so that nothing that can be clicked moves.
QWidget* ReportPage::makeButtons(bool whatsAppThere, bool shareOffered)
{
    auto* row = new QWidget;
    m_buttonRow = new QHBoxLayout(row);
    m_buttonRow->setContentsMargins(0, 0, 0, 0);
    m_buttonRow->setSpacing(12);
    m_copyButton = worded(m_texts, new KitButton(QString(), SecondaryButtonStyle{}, row),
                          QStringLiteral("Für WhatsApp kopieren"));
    m_saveButton = worded(m_texts, new KitButton(QString(), SecondaryButtonStyle{}, row), QStringLiteral("Sichern …"));
    // Its two lines keep their room, so a result that comes or goes moves no button. Its first
    // line stands on the buttons' middle, a second one below it.
    auto* messageHolder = new QWidget(row);
    auto* holderLayout = new QVBoxLayout(messageHolder);
    m_message = new MessageLine(2, systemFont(12), Theme::textSecondary(), messageHolder);
    const int lineHeight = QFontMetrics(m_message->font()).height();
    // For a button 32 high and a line of 16 the top margin is 8. A line higher than the button
    // gives 0, not a negative margin.
    holderLayout->setContentsMargins(0, std::max(0, (m_saveButton->sizeHint().height() - lineHeight) / 2), 0, 0);
    holderLayout->addWidget(m_message);
    for (KitButton* button : {m_copyButton, m_saveButton})
        m_buttonRow->addWidget(button, 0, Qt::AlignTop);
    m_buttonRow->addWidget(messageHolder, 1, Qt::AlignTop);
    // Needs the row and the save button in place, and comes before emphasize(), which can only
    // colour a share button that exists.
    showShareButton(shareOffered);
    emphasize(whatsAppThere, shareOffered);
    // The result is kept as a message and shown in the language of the moment.
    QObject::connect(&m_texts, &Localization::changed, m_message, [this] { showActionResult(); });

    connect(m_copyButton, &KitButton::clicked, this, [this] {
        m_export.copyForWhatsApp();
        showActionResult();
    });
    connect(m_saveButton, &KitButton::clicked, this, [this] {
        m_export.saveAndReveal(this);
        showActionResult();
    });
    return row;
}

// Brings the row in line with the answer; asking twice for the same state changes nothing. A
// withdrawn button is forgotten at once, so that emphasize() skips it although it is deleted
// later.
void ReportPage::showShareButton(bool offered)
{
    if (!offered) {
        if (m_shareButton) {
            m_shareButton->hide();
            m_shareButton->deleteLater();
            m_shareButton = nullptr;
        }
        return;
    }
    if (m_shareButton)
        return;
    m_shareButton = worded(m_texts, new KitButton(QString(), SecondaryButtonStyle{}), QStringLiteral("Teilen …"));
    // With save at index 1 the new button takes 2 and the message moves to 3. The row's widget
    // becomes its parent.
    m_buttonRow->insertWidget(m_buttonRow->indexOf(m_saveButton) + 1, m_shareButton, 0, Qt::AlignTop);
    // Tab order follows creation by default, and this button can be made long after the others.
    setTabOrder(m_saveButton, m_shareButton);
    connect(m_shareButton, &KitButton::clicked, this, &ReportPage::share);
}

// The button that does its whole job on this desktop in the accent colour, the others plain.
void ReportPage::emphasize(bool whatsAppThere, bool shareOffered)
{
    const MainAction main = mainAction(whatsAppThere, shareOffered);
    // Each button present gets a style, so one that loses the accent turns plain. While no answer
    // is in, save has the accent; an answer with WhatsApp moves it to copy.
    const std::pair<KitButton*, MainAction> buttons[] = {
        {m_copyButton, MainAction::copyForWhatsApp}, {m_shareButton, MainAction::share}, {m_saveButton, MainAction::save}};
    for (const auto& [button, action] : buttons) {
        if (!button)
            continue;
        if (action == main)
            button->setStyle(PrimaryButtonStyle{Theme::accent(), false});
        else
            button->setStyle(SecondaryButtonStyle{});
    }
}

QWidget* ReportPage::makeHints()
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(6);
    layout->addWidget(worded(m_texts, plainLabel(QString(), systemFont(12, QFont::DemiBold), Theme::textPrimary()),
                             QStringLiteral("An WhatsApp weitergeben")));
    const QString whatsApp =
        QStringLiteral("WhatsApp meldet sich unter macOS nicht als Teilen-Ziel an — eine Datei lässt sich ihm von "
                       "außen nicht übergeben. „Für WhatsApp kopieren“ legt das PDF deshalb in die Zwischenablage und "
                       "holt WhatsApp nach vorn; im Chat reicht dann ⌘V.");
    layout->addWidget(worded(m_texts, wrappedLabel(QString(), systemFont(11), Theme::textSecondary(), nullptr),
                             PlatformWording::forThisDesktop(whatsApp)));
    m_shareAndSaveHint = wrappedLabel(QString(), systemFont(11), Theme::textSecondary(), nullptr);
    // Follows the desktop's answer, whichever language it comes in.
    followLanguage(m_texts, m_shareAndSaveHint, [this, label = m_shareAndSaveHint] {
        label->setText(shareAndSaveHint(m_desktop->canShare()));
    });
    layout->addWidget(m_shareAndSaveHint);
    m_whatsAppHint = worded(m_texts, wrappedLabel(QString(), systemFont(11), Theme::accent(), nullptr),
                            PlatformWording::forThisDesktop(
                                QStringLiteral("Zuletzt geprüft: WhatsApp war in der Teilen-Auswahl nicht dabei.")));
    layout->addWidget(m_whatsAppHint);
    return paddedPanel(layout, 12);
}

QString ReportPage::shareAndSaveHint(bool shareOffered) const
{
    // Without a share button its half of the hint would speak of nothing.
    const QString hint =
        shareOffered ? QStringLiteral("„Teilen …“ öffnet Apples Teilen-Auswahl (Mail, Nachrichten, AirDrop). „Sichern "
                                      "…“ legt das PDF ab und zeigt es im Finder — von dort lässt es sich auch in den "
                                      "Chat ziehen.")
                     : QStringLiteral("„Sichern …“ legt das PDF ab und zeigt es im Dateimanager — von dort lässt es "
                                      "sich auch in den Chat ziehen.");
    // Adapted to the desktop first and looked up after, so translations are found under the
    // adapted wording.
    return m_texts.text(PlatformWording::forThisDesktop(hint));
}

// What the answer changes, in place: the buttons there stay where they are, and the keyboard
// focus and a press under way stay on them.
void ReportPage::takeDesktopAnswer()
{
    // Nothing to change without devices; the next rebuild() asks the desktop itself.
    if (!m_buttonRow)
        return;
    const bool shareOffered = m_desktop->canShare();
    showShareButton(shareOffered);
    emphasize(m_desktop->hasWhatsApp(), shareOffered);
    m_shareAndSaveHint->setText(shareAndSaveHint(shareOffered));
}

void ReportPage::showActionResult()
{
    if (!m_message)
        return;
    const auto& error = m_export.errorMessage();
    const auto& status = m_export.statusMessage();
    // An error wins over a status; with neither, the empty text clears the line.
    m_message->setText(error ? *error : status.value_or(QString()));
    m_message->setColor(error ? Theme::danger() : Theme::textSecondary());
    m_whatsAppHint->setVisible(m_export.whatsAppMissing());
}

void ReportPage::share()
{
    const std::vector<ShareService> services = m_export.share();
    showActionResult();
    if (services.empty())
        return;
    // Belongs to the share button, so it goes with it when an answer or a rebuild removes the
    // button.
    auto* menu = new QMenu(m_shareButton);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    keepInsideWindow(*menu);
    for (const ShareService& service : services) {
        // A single & would mark a shortcut letter: "A&B" is passed as "A&&B" and shown as "A&B".
        QAction* action = menu->addAction(QString(service.title).replace(u'&', QStringLiteral("&&")));
        // The service is copied, since the list is gone by the time the user picks. The page is
        // also the context for a late failure, because m_export is part of it.
        connect(action, &QAction::triggered, this, [this, service] {
            m_export.shareWith(service, this, [this] { showActionResult(); });
            showActionResult();
        });
    }
    // Not modal: the page goes on updating while the menu is open.
    popUpBelow(*menu, *m_shareButton, nullptr);
}

QWidget* makeReportPage(const Localization& texts, ReportExport::SourceReader sources,
                        std::shared_ptr<ReportDesktop> desktop)
{
    // A desktop made here serves this page alone; a caller that passes its own can keep the answer
    // between visits.
    if (!desktop)
        desktop = std::make_shared<XdgReportDesktop>();
    return new ReportPage(texts, std::move(sources), std::move(desktop), PrivateFolder::forSharedFiles());
}

} // namespace velvorn
