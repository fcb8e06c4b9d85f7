#include "Project/ProjectPage.h"

#include "Project/DeviceProjectPanel.h"
#include "Project/ProjectKinds.h"
#include "UI/SectionHeading.h"

#include <QScrollArea>

namespace velvorn {

ProjectPage::ProjectPage(const Localization& texts, ATEMReader activeATEM, VideohubReader activeVideohub,
                         std::shared_ptr<ProjectFileDialogs> dialogs, QWidget* parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_activeATEM(std::move(activeATEM))
    , m_activeVideohub(std::move(activeVideohub))
    , m_dialogs(std::move(dialogs))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    m_layout = new QVBoxLayout(content);
    m_layout->setContentsMargins(20, 20, 20, 20);
    m_layout->setSpacing(20);
    m_switcher = new DeviceProjectPanel<ATEMProjectKind>(texts, *m_dialogs, content);
    m_router = new DeviceProjectPanel<VideohubProjectKind>(texts, *m_dialogs, content);
    buildTexts();
    m_layout->addWidget(m_switcher);
    m_layout->addWidget(m_router);
    m_layout->addStretch(1);
    connect(&texts, &Localization::changed, this, [this] {
        buildTexts();
        m_switcher->rebuild();
        m_router->rebuild();
    });
    refresh();
}

ProjectPage::~ProjectPage() = default;

namespace {

struct ProjectPageMemory {
    ProjectPanelState<ATEMProjectKind> switcher;
    ProjectPanelState<VideohubProjectKind> router;
};

} // namespace

std::any ProjectPage::memory() const
{
    return ProjectPageMemory {m_switcher->memory(), m_router->memory()};
}

void ProjectPage::takeOverMemory(const std::any& memory)
{
    if (const auto* kept = std::any_cast<ProjectPageMemory>(&memory)) {
        m_switcher->takeOver(kept->switcher);
        m_router->takeOver(kept->router);
    }
}

void ProjectPage::buildTexts()
{
    auto* heading = new SectionHeading(
        m_texts.text(QStringLiteral("Sichern/Wiederherstellen")),
        m_texts.text(QStringLiteral("Einstellungen als Datei sichern und später zurückspielen — je Gerät eine Datei.")));
    if (m_heading) {
        m_layout->replaceWidget(m_heading, heading);
        m_heading->deleteLater();
    } else {
        m_layout->insertWidget(0, heading);
    }
    m_heading = heading;
}

void ProjectPage::refresh()
{
    ATEMSession* atem = m_activeATEM ? m_activeATEM() : nullptr;
    VideohubSession* hub = m_activeVideohub ? m_activeVideohub() : nullptr;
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
    return new ProjectPage(texts, std::move(activeATEM), std::move(activeVideohub), std::move(dialogs));
}

} // namespace velvorn
