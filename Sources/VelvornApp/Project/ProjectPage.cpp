/*
 * Lays out the project page as a scrolling column with a heading, a switcher panel and a router
 * panel. Both panels are created once and kept; refresh() asks the readers for the current
 * sessions, passes them on and hides a panel that has none. The constructor ends with a refresh,
 * and later changes of device reach the page only through further calls.
 */
#include "Project/ProjectPage.h"

#include "Project/DeviceProjectPanel.h"
#include "Project/ProjectKinds.h"
#include "UI/SectionHeading.h"
#include "UI/LanguageFollow.h"

#include <QLabel>
#include <QScrollArea>

namespace velvorn {

ProjectPage::ProjectPage(const Localization& texts, ATEMReader activeATEM, VideohubReader activeVideohub,
                         std::shared_ptr<ProjectFileDialogs> dialogs, QWidget* parent)
    : QWidget(parent)
    , m_activeATEM(std::move(activeATEM))
    , m_activeVideohub(std::move(activeVideohub))
    , m_dialogs(std::move(dialogs))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The content is resized to the viewport's width, so long texts have to wrap instead of
    // scrolling sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    m_layout = new QVBoxLayout(content);
    m_layout->setContentsMargins(20, 20, 20, 20);
    m_layout->setSpacing(20);
    // `dialogs` has been moved from by now, so the member is used; it must not be null, which
    // makeProjectPage ensures.
    m_switcher = new DeviceProjectPanel<ATEMProjectKind>(texts, *m_dialogs, content);
    m_router = new DeviceProjectPanel<VideohubProjectKind>(texts, *m_dialogs, content);
    auto* heading = new SectionHeading(QString(), QString());
    worded(texts, heading->titleLabel(), QStringLiteral("Sichern/Wiederherstellen"));
    worded(texts, heading->subtitleLabel(),
           QStringLiteral("Einstellungen als Datei sichern und später zurückspielen — je Gerät eine Datei."));
    m_layout->addWidget(heading);
    m_layout->addWidget(m_switcher);
    m_layout->addWidget(m_router);
    m_layout->addStretch(1);
    // Must come after both panels exist, since refresh() uses them unchecked.
    refresh();
}

ProjectPage::~ProjectPage() = default;

void ProjectPage::refresh()
{
    // An empty reader counts as no device; calling an empty std::function would throw.
    ATEMSession* atem = m_activeATEM ? m_activeATEM() : nullptr;
    VideohubSession* hub = m_activeVideohub ? m_activeVideohub() : nullptr;
    // Null is passed on too, so a panel learns that its device is gone and is not merely hidden.
    m_switcher->setSession(atem);
    m_router->setSession(hub);
    m_switcher->setVisible(atem != nullptr);
    m_router->setVisible(hub != nullptr);
}

QWidget* makeProjectPage(const Localization& texts, ProjectPage::ATEMReader activeATEM,
                         ProjectPage::VideohubReader activeVideohub, std::shared_ptr<ProjectFileDialogs> dialogs)
{
    if (!dialogs)
        dialogs = std::make_shared<QtProjectFileDialogs>();
    // The page has no parent yet; the caller owns it until it is placed in a widget or layout.
    return new ProjectPage(texts, std::move(activeATEM), std::move(activeVideohub), std::move(dialogs));
}

} // namespace velvorn
