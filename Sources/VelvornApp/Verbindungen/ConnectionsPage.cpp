/*
 * Lays out the start page as one scrolling column (heading, search error, network hint and a group
 * for each device kind) and ties the network search to the page being visible. The constructor
 * creates the search, builds the column once and only then listens for changes. Groups and hint
 * work on that same search, so all of them must be gone before it is. Showing the page starts the
 * search, hiding it stops it, and returning to the application repeats a search that came to
 * nothing.
 */
#include "Verbindungen/ConnectionsPage.h"

#include "Discovery/ServiceBrowserBackend.h"
#include "Sprache/Localization.h"
#include "UI/LanguageFollow.h"
#include "UI/MessageLine.h"
#include "UI/PlainLabel.h"
#include "UI/SectionHeading.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "Verbindungen/ConnectionsModel.h"
#include "Verbindungen/ConnectionGroup.h"
#include "Verbindungen/LokalesNetzwerkHinweis.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace velvorn {

namespace {

// One row of the table below. A row's index is also the index of its group in `m_groups`, so the
// table fixes the order on the page, and both arrays must keep the same length. The texts are
// German literals, which lets the table be a compile-time constant.
struct GroupText {
    DeviceDiscovery::Kind kind;
    const char16_t* title;
    const char16_t* addLabel;
};

// HyperDeck before Smart Control on this page.
constexpr std::array<GroupText, 4> groupTexts {{
    {DeviceDiscovery::Kind::atem, u"ATEM Switcher", u"ATEM hinzufügen"},
    {DeviceDiscovery::Kind::videohub, u"Videohub", u"Videohub hinzufügen"},
    {DeviceDiscovery::Kind::hyperdeck, u"HyperDeck", u"HyperDeck hinzufügen"},
    {DeviceDiscovery::Kind::panel, u"Smart Control", u"Smart Control hinzufügen"},
}};

} // namespace

// `m_services` must be declared before `m_discovery`, because members are initialized in that
// order and the search takes the browser out of the stored services; `m_services.browser` is empty
// from then on. Model and localization are kept by reference and must outlive the page.
ConnectionsPage::ConnectionsPage(ConnectionsModel& model, const Localization& localization, Services services,
                                 QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_localization(localization)
    , m_services(std::move(services))
    , m_discovery(std::make_unique<DeviceDiscovery>(
          [&localization](const QString& german) { return localization.text(german); },
          std::move(m_services.browser), m_services.suchWartezeit))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // An always visible bar keeps the column's width the same when added rows make the content
    // taller than the window.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(scroll);
    // Must come before the connections: refresh() writes to the error line, which build() creates.
    build();

    connect(m_discovery.get(), &DeviceDiscovery::changed, this, &ConnectionsPage::refresh);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &ConnectionsPage::applicationStateChanged);
}

ConnectionsPage::~ConnectionsPage()
{
    // The page, its groups and rows watch the search: they stop watching first, then the search ends.
    m_discovery->disconnect(this);
    // Left to QWidget's destructor, the content would go only after the members, and thus after
    // the search that its parts refer to.
    delete m_content;
    m_content = nullptr;
    m_discovery->stop();
}

// Built once: a change of language changes the words of every part in place, so what is
// being typed, the focus and the scroll position stay.
void ConnectionsPage::build()
{
    // Finds the scroll area the constructor has just made, so build() relies on that having
    // happened.
    auto* scroll = findChild<QScrollArea*>();
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);
    auto* heading = new SectionHeading(QString(), QString(), m_content);
    worded(m_localization, heading->titleLabel(), QStringLiteral("Verbindungen"));
    worded(m_localization, heading->subtitleLabel(),
           QStringLiteral("Verbindet sich direkt mit echter Hardware im lokalen Netzwerk. Adressen werden gemerkt."));
    column->addWidget(heading);
    m_searchError = new MessageLine(1, systemFont(12), Theme::danger(), m_content);
    column->addWidget(m_searchError);
    m_hint = new LokalesNetzwerkHinweis(*m_discovery, m_localization, m_services.netzwerkEinstellungenOeffnen,
                                        m_content);
    column->addWidget(m_hint);
    for (std::size_t index = 0; index < groupTexts.size(); ++index) {
        const GroupText& text = groupTexts[index];
        const Kind kind = text.kind;
        m_groups[index] = new ConnectionGroup(kind, QString::fromUtf16(text.title), QString::fromUtf16(text.addLabel),
                                          m_model, *m_discovery, m_localization,
                                          [this, kind] {
                                              // The service is looked up at the moment of the
                                              // click; when none was given, the group gets no
                                              // sheet.
                                              return m_services.simulatorAnlegen
                                                  ? m_services.simulatorAnlegen(kind)
                                                  : nullptr;
                                          },
                                          m_content);
        column->addWidget(m_groups[index]);
    }
    // Takes up spare height, so that the groups stay at the top in a tall window.
    column->addStretch(1);
    // The scroll area becomes the owner of the content, and the layout has to be in place before
    // this call.
    scroll->setWidget(m_content);
    refresh();
}

void ConnectionsPage::refresh()
{
    const std::optional<QString>& error = m_discovery->errorMessage();
    // No error gives an empty text, which also clears an earlier message.
    m_searchError->setText(error.value_or(QString()));
}

ConnectionGroup* ConnectionsPage::group(Kind kind) const
{
    // Compares kinds instead of using the enum value as an index, since the page has an order of
    // its own. A kind outside the table gives null.
    for (std::size_t index = 0; index < groupTexts.size(); ++index) {
        if (groupTexts[index].kind == kind)
            return m_groups[index];
    }
    return nullptr;
}

void ConnectionsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Paired with the stop() in hideEvent(), so a page out of sight does not keep searching.
    m_discovery->start();
}

void ConnectionsPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_discovery->stop();
}

void ConnectionsPage::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        return;
    // Back from the settings after a refused or empty search, or from starting the search
    // service: search again.
    const Suchzustand zustand = m_discovery->suchzustand();
    // A search that is still running or has found something is left alone, so switching between
    // applications does not disturb it.
    if (zustand == Suchzustand::freigabeVerweigert || zustand == Suchzustand::nichtsGefunden
        || zustand == Suchzustand::dienstFehlt) {
        // The old search is ended first, so that start() begins afresh.
        m_discovery->stop();
        m_discovery->start();
    }
}

} // namespace velvorn
