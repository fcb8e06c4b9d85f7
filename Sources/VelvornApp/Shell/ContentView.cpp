#include "Shell/ContentView.h"

#include "Shell/PageFactory.h"
#include "Shell/Sidebar.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>

namespace velvorn {

namespace {
constexpr int sidebarMinimumWidth = 220;
constexpr int sidebarIdealWidth = 240;
constexpr int sidebarMaximumWidth = 280;

// The divider between sidebar and page: a line in the border colour, painted here. A style
// sheet on the splitter would do the same but put every widget of every page under the
// much slower style-sheet style.
class DividerHandle final : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::border()); }
};

class DividedSplitter final : public QSplitter {
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle* createHandle() override { return new DividerHandle(orientation(), this); }
};

} // namespace

ContentView::ContentView(const Localization& localization, const DeviceGroupStatus* groups, UpdateService* updates,
                         const PageFactory& pages, AppSection shown, QWidget* parent)
    : QWidget(parent)
    , m_localization(localization)
    , m_pages(pages)
    , m_splitter(new DividedSplitter(Qt::Horizontal, this))
    , m_sidebar(new Sidebar(localization, groups, updates))
    , m_detail(new QWidget)
    , m_selection(shown)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    m_sidebar->setMinimumWidth(sidebarMinimumWidth);
    m_sidebar->setMaximumWidth(sidebarMaximumWidth);
    m_detail->setAutoFillBackground(true);
    QPalette background = m_detail->palette();
    background.setColor(QPalette::Window, Theme::background());
    m_detail->setPalette(background);
    auto* detailLayout = new QVBoxLayout(m_detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);

    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_detail);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setHandleWidth(1);
    m_splitter->setSizes({sidebarIdealWidth, 100000});

    connect(m_sidebar, &Sidebar::sectionPressed, this, &ContentView::setSelection);

    m_sidebar->setSelection(m_selection);
    m_page = m_pages.makePage(m_selection, m_localization);
    detailLayout->addWidget(m_page);
}

void ContentView::setSelection(AppSection section)
{
    // Pressing the shown page's row again keeps the page as it is.
    if (section == m_selection && m_page)
        return;
    m_selection = section;
    m_sidebar->setSelection(section);
    // The press came from a sidebar row, never from the page, so the page can go at once.
    delete m_page;
    m_page = m_pages.makePage(section, m_localization);
    m_detail->layout()->addWidget(m_page);
}

} // namespace velvorn
