/*
 * Builds the router page as one column of heading, tabs, optional simulator notice, error line and
 * stacked body, and keeps it in step with the session and the language. A session change leads to
 * refresh(), which sets notice and error text and picks the body; a language change leads to
 * retranslate(), which renews the page's own words in place. The chosen tab lives in m_tab, which
 * setTab() writes and the strip reads back through a callback. Each panel is made when its tab is
 * first shown while connected and then kept, so it outlasts a lost connection.
 */
#include "Videohub/VideohubPage.h"

#include "Sprache/Localization.h"
#include "UI/MessageLine.h"
#include "UI/PlainLabel.h"
#include "UI/SectionHeading.h"
#include "UI/SessionLifetime.h"
#include "UI/SimulatorBand.h"
#include "UI/SystemFont.h"
#include "UI/TabButton.h"
#include "UI/KitButton.h"
#include "UI/TabStrip.h"
#include "UI/Theme.h"
#include "Videohub/RoutingPanel.h"
#include "Videohub/VideohubLabelPanel.h"
#include "Videohub/VideohubSession.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velvorn {

namespace {

// The German text is also the key for the translation lookup in showNoticeWords(), so both uses
// take it from here.
QString noticeSecondLine()
{
    return QStringLiteral("Der Stand bleibt in der App. Zum echten Router kommt er über „Übertragen“.");
}

} // namespace

VideohubContent::VideohubContent(VideohubSession& session, const Localization& localization,
                                 VideohubTransferSheet transferSheet, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_localization(localization)
    , m_transferSheet(std::move(transferSheet))
    , m_column(new QVBoxLayout(this))
    , m_error(new MessageLine(2, systemFont(12), Theme::danger(), this))
    , m_body(new QStackedWidget(this))
    , m_notConnected(plainLabel(QString(), systemFont(13), Theme::textSecondary()))
{
    m_column->setContentsMargins(20, 20, 20, 20);
    m_column->setSpacing(16);
    m_notConnected->setWordWrap(true);
    m_notConnected->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_heading = new SectionHeading(QString(), QString(), this);
    m_column->addWidget(m_heading);
    // Tabs, notice and error line go between heading and body.
    m_column->addWidget(m_error);
    // The stretch gives the body all height the other rows leave over.
    m_column->addWidget(m_body, 1);
    // The label was made without a parent; the stack takes ownership here. As the first page added
    // it is also the current one until refresh() chooses.
    m_body->addWidget(m_notConnected);

    retranslate();
    connect(&m_session, &DeviceSession::changed, this, &VideohubContent::refresh);
    connect(&m_localization, &Localization::changed, this, &VideohubContent::retranslate);
    hearWhileSessionLives(*this, session, {&m_localization});
    // The signals report later changes only, so the present state is shown once by hand.
    refresh();
}

// Also called by the tab strip itself through its callback. m_tab is stored first, since both the
// strip's getter and refresh() read it.
void VideohubContent::setTab(VideohubTab tab)
{
    m_tab = tab;
    if (m_tabs)
        m_tabs->refresh();
    refresh();
}

QWidget* VideohubContent::currentBody() const
{
    return m_body->currentWidget();
}

// The stack owns the returned area and the area owns `content`. The layout of `content` has to be
// set before the call: Qt does not show the content of a scroll area whose layout comes after
// setWidget().
QScrollArea* VideohubContent::makeScrollArea(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width. With the horizontal bar off, content that kept
    // a wider size of its own could not be scrolled into view.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    m_body->addWidget(area);
    return area;
}

void VideohubContent::refresh()
{
    // Notice and error text are set before the connection is looked at, so both also show above
    // the not-connected text.
    showNotice(m_session.simuliertesModell().has_value());

    const std::optional<Message>& error = m_session.errorMessage();
    m_error->setText(error ? m_localization.render(*error) : QString());

    if (!m_session.state().isConnected()) {
        m_body->setCurrentWidget(m_notConnected);
        return;
    }
    if (m_tab == VideohubTab::routing) {
        if (!m_routingArea) {
            auto* content = new QWidget;
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            m_routing = new RoutingPanel(m_session, m_localization.text(QStringLiteral("Routing")), m_localization);
            column->addWidget(m_routing);
            // Takes up the spare height, so the panel stays at the top of a taller area.
            column->addStretch(1);
            m_routingArea = makeScrollArea(content);
        }
        m_body->setCurrentWidget(m_routingArea);
    } else {
        if (!m_labelsArea) {
            auto* content = new QWidget;
            auto* row = new QHBoxLayout(content);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(16);
            m_inputs = new VideohubLabelPanel(m_session, true, m_localization);
            m_outputs = new VideohubLabelPanel(m_session, false, m_localization);
            // Equal stretch shares the width between the two lists; the top alignment keeps the
            // shorter one from being centred beside the longer.
            row->addWidget(m_inputs, 1, Qt::AlignTop);
            row->addWidget(m_outputs, 1, Qt::AlignTop);
            m_labelsArea = makeScrollArea(content);
        }
        m_body->setCurrentWidget(m_labelsArea);
    }
}

void VideohubContent::showNotice(bool simulated)
{
    // m_notice itself records what is shown. With a simulated session and a notice present both
    // sides are true and nothing happens; with no notice yet, true meets false and one is made.
    // Frequent session changes therefore do not rebuild it.
    if (simulated == (m_notice != nullptr))
        return;
    if (!simulated) {
        // deleteLater() acts only once control is back in the event loop, so the notice is hidden
        // at once, and the pointer is cleared so that retranslate() and the next call no longer
        // see it.
        m_notice->hide();
        m_notice->deleteLater();
        m_notice = nullptr;
        return;
    }
    // Stays empty when the page was given no transfer function, so the band receives an empty
    // function rather than a wrapper that would call one.
    SimulatorBand::TransferSheet sheet;
    if (m_transferSheet)
        sheet = [this](QWidget* parent) { return m_transferSheet(m_session, parent); };
    m_notice = new SimulatorBand(std::move(sheet), noticeSecondLine(), this);
    showNoticeWords();
    // Placed by the error line's present index, not a fixed number: with the tabs in place that is
    // 2, and the error line moves on to 3.
    m_column->insertWidget(m_column->indexOf(m_error), m_notice);
}

void VideohubContent::rebuildTabs()
{
    const QString labels = m_localization.text(QStringLiteral("Beschriftung"));
    const QString routing = m_localization.text(QStringLiteral("Routing"));
    // The strip is made once; later calls change only its titles. The positions 0 and 1 have to
    // match the order of the list given to the constructor below.
    if (m_tabs) {
        m_tabs->tab(0)->setTitle(labels);
        m_tabs->tab(1)->setTitle(routing);
        return;
    }
    m_tabs = new TabStrip<VideohubTab>({{VideohubTab::beschriftung, labels, std::nullopt},
                                        {VideohubTab::routing, routing, std::nullopt}},
                                       {[this] { return m_tab; }, [this](const VideohubTab& tab) { setTab(tab); }},
                                       false, this);
    m_tabs->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_column->insertWidget(1, m_tabs, 0, Qt::AlignLeft);
}

// First runs from the constructor, before there is a notice or a routing panel, hence the checks
// for both.
void VideohubContent::retranslate()
{
    m_heading->titleLabel()->setText(m_localization.text(QStringLiteral("Videohub")));
    m_heading->subtitleLabel()->setText(
        m_localization.text(QStringLiteral("Ein-/Ausgänge beschriften, Routing setzen, Ausgänge sperren.")));
    rebuildTabs();
    m_notConnected->setText(m_localization.text(
        QStringLiteral("Nicht verbunden — auf der Seite „Verbindungen“ zunächst mit dem Videohub verbinden.")));
    // The routing panel was given its title as finished text, so a new language has to be handed
    // to it from here.
    if (m_routing)
        m_routing->setTitle(m_localization.text(QStringLiteral("Routing")));
    if (m_notice)
        showNoticeWords();
    // The session keeps the error as a message, not as text, so it can be rendered again in the
    // new language.
    const std::optional<Message>& error = m_session.errorMessage();
    m_error->setText(error ? m_localization.render(*error) : QString());
}

// Needs an existing notice; both callers make sure of that.
void VideohubContent::showNoticeWords()
{
    m_notice->titleLabel()->setText(m_localization.text(QStringLiteral("Simulator — kein Gerät im Netz.")));
    m_notice->secondLineLabel()->setText(m_localization.text(noticeSecondLine()));
    m_notice->transferButton()->setTitle(m_localization.text(QStringLiteral("Ins Gerät übertragen …")));
}

QWidget* makeVideohubPage(VideohubSession& session, const Localization& localization,
                          VideohubTransferSheet transferSheet, QWidget* parent)
{
    return new VideohubContent(session, localization, std::move(transferSheet), parent);
}

} // namespace velvorn
