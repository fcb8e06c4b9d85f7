#include "Shell/MainWindow.h"

#include "Shell/ContentView.h"
#include "Shell/LanguageMenu.h"
#include "Shell/ShownPage.h"
#include "Shell/WindowMinimum.h"
#include "Sprache/Localization.h"
#include "UI/MenuText.h"
#include "Aktualisierung/UpdateService.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <optional>

namespace velvorn {

namespace {

QString updateItemTitle()
{
    return QStringLiteral("Nach Aktualisierungen suchen …");
}

// "Beenden" also stops a recording; here it quits the program.
QString quitItemTitle(const Localization& localization)
{
    return localization.text(QStringLiteral("Beenden"), QStringLiteral("Anwendungsmenü"));
}

} // namespace

QIcon MainWindow::applicationIcon()
{
    return QIcon(QStringLiteral(":/icons/velvorn.svg"));
}

MainWindow::MainWindow(Localization& localization, std::function<const DeviceGroupStatus*()> groups,
                       UpdateService* updates, const PageFactory& pages, QWidget* parent)
    : MainWindow(WithoutContent{}, localization, std::move(groups), updates, pages, parent)
{
    buildFirstContent();
}

MainWindow::MainWindow(WithoutContent, Localization& localization, std::function<const DeviceGroupStatus*()> groups,
                       UpdateService* updates, const PageFactory& pages, QWidget* parent)
    : QMainWindow(parent)
    , m_localization(localization)
    , m_groups(std::move(groups))
    , m_updates(updates)
    , m_pages(pages)
{
    // Only what the window manager needs to map the window. The menu bar's height needs the
    // font database, its platform menu bar the session bus, the icon the SVG renderer: each
    // of them would hold up the map by milliseconds, so they come with the content.
    setWindowTitle(QStringLiteral("Velvorn"));
    fitToScreen();
    QSize size(1180, 760);
    if (const QScreen* shownOn = screen())
        size = size.boundedTo(shownOn->availableSize());
    resize(size.expandedTo(minimumSize()));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The platform window exists from the first show on; it says which screen the window is
    // on, and when it moves to another one.
    if (QWindow* window = windowHandle(); window && !m_followsScreen) {
        m_followsScreen = true;
        connect(window, &QWindow::screenChanged, this, &MainWindow::followScreen);
        followScreen(window->screen());
        return;
    }
    fitToScreen();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The window manager tells the size of its frame around the window by the time it moves it.
    fitToScreen();
}

void MainWindow::followScreen(QScreen* screen)
{
    if (m_screen)
        disconnect(m_screen.data(), nullptr, this, nullptr);
    m_screen = screen;
    if (screen)
        connect(screen, &QScreen::availableGeometryChanged, this, &MainWindow::fitToScreen);
    fitToScreen();
}

void MainWindow::fitToScreen()
{
    const QScreen* shownOn = m_screen ? m_screen.data() : screen();
    const QWindow* window = windowHandle();
    const QSize minimum = windowMinimumSize(minimumWindowSize, shownOn ? shownOn->availableSize() : QSize(),
                                           window ? window->frameMargins() : QMargins(),
                                           shownOn ? shownOn->devicePixelRatio() : 1.0);
    if (minimum != minimumSize())
        setMinimumSize(minimum);
}

void MainWindow::buildFirstContent()
{
    if (m_content)
        return;
    buildFrame();
    buildContent();
}

void MainWindow::buildFrame()
{
    setWindowIcon(applicationIcon());

    // The application menu carries the product's name, which is never translated, checking
    // for updates and quitting. There is no item that opens a second window.
    QMenu* applicationMenu = menuBar()->addMenu(QStringLiteral("Velvorn"));
    m_updateAction = applicationMenu->addAction(menuText(m_localization.text(updateItemTitle())));
    followKannPruefen(m_updates, m_updateAction, [action = m_updateAction](bool kannPruefen) {
        action->setEnabled(kannPruefen);
    });
    if (m_updates)
        connect(m_updateAction, &QAction::triggered, m_updates, &UpdateService::jetztPruefen);
    applicationMenu->addSeparator();
    m_quitAction = applicationMenu->addAction(menuText(quitItemTitle(m_localization)));
    m_quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quitAction->setShortcutContext(Qt::ApplicationShortcut);
    m_quitAction->setMenuRole(QAction::QuitRole);
    // Closing the window ends the application the way the window's close button does.
    connect(m_quitAction, &QAction::triggered, this, &QWidget::close);

    m_languageMenu = new LanguageMenu(m_localization, menuBar());
    // Borderless, without the arrow that would hang at its lower corner.
    m_languageMenu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    menuBar()->setCornerWidget(m_languageMenu, Qt::TopRightCorner);
    // In a shown window the menu bar shows at once, with the content, in the next frame.
    if (isVisible())
        menuBar()->show();

    // Rebuilt later, never inside the signal: the change may come from a menu item whose
    // owner the rebuild would delete under it.
    connect(&m_localization, &Localization::changed, this, &MainWindow::scheduleRebuild);
}

void MainWindow::scheduleRebuild()
{
    if (m_rebuildScheduled)
        return;
    m_rebuildScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rebuildScheduled = false;
            buildContent();
        },
        Qt::QueuedConnection);
}

void MainWindow::buildContent()
{
    const QLocale locale(localeIdentifier(m_localization.language()));
    QLocale::setDefault(locale);
    m_updateAction->setText(menuText(m_localization.text(updateItemTitle())));
    m_quitAction->setText(menuText(quitItemTitle(m_localization)));

    if (!m_frame) {
        m_frame = new QScrollArea;
        m_frame->setFrameShape(QFrame::NoFrame);
        m_frame->setWidgetResizable(true);
        // Only a small screen's fallback: the keyboard goes straight to the pages' controls.
        m_frame->setFocusPolicy(Qt::NoFocus);
        setCentralWidget(m_frame);
        if (isVisible())
            m_frame->show();
    }

    // The new content shows the page and the tabs the previous one showed.
    std::optional<ShownPage> shown;
    if (m_content)
        shown = ShownPage::of(*m_content);
    const DeviceGroupStatus* groups = m_groups ? m_groups() : nullptr;
    auto* content = new ContentView(m_localization, groups, m_updates, m_pages,
                                    shown ? shown->section : AppSection::connection);
    if (shown && content->page())
        shown->chooseTabs(*content->page());
    content->setLocale(locale);
    // Never smaller than it is made for: in a smaller window it scrolls. The menu bar above
    // it is part of the window's size.
    content->setMinimumSize(minimumWindowSize.width(), minimumWindowSize.height() - menuBar()->sizeHint().height());
    if (QWidget* previous = m_frame->takeWidget())
        previous->deleteLater();
    m_frame->setWidget(content);
    // In a shown window the content shows at once, not a turn later: the next frame has it.
    if (isVisible())
        content->show();
    m_content = content;
}

} // namespace velvorn
