#include "Shell/MainWindow.h"

#include "Shell/ContentView.h"
#include "Shell/LanguageMenu.h"
#include "Shell/StorageNotice.h"
#include "AppState/Ablagehinweise.h"
#include "AppState/DeviceGroupStatus.h"
#include "Shell/WindowMinimum.h"
#include "Sprache/Localization.h"
#include "UI/MenuText.h"
#include "Aktualisierung/UpdateService.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace velvorn {

namespace {

// Between the menus, the notice and the language menu.
constexpr int noticeGap = 12;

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
    // Rounded as the screen's device pixels are, so that it opens within the screen at a
    // fractional scale too.
    if (const QScreen* shownOn = screen())
        size = windowSizeWithin(size, shownOn->availableSize(), QMargins(), shownOn->devicePixelRatio());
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
        // Now that the frame is known: the window opens within the screen with it.
        if (const QScreen* shownOn = window->screen()) {
            const QSize within = windowSizeWithin(size(), shownOn->availableSize(), window->frameMargins(),
                                                  shownOn->devicePixelRatio());
            if (within != size())
                resize(within.expandedTo(minimumSize()));
        }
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

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menuBar() && event->type() == QEvent::Resize)
        fitStorageNotice();
    // The bar places its corner only when it is resized itself: as the notice comes, goes
    // or changes, the corner takes the width it needs to the left, its right edge and the
    // language menu staying where they are.
    if (watched == m_menuCorner && event->type() == QEvent::LayoutRequest) {
        const QRect place = m_menuCorner->geometry();
        const int width = m_menuCorner->sizeHint().width();
        if (width != place.width())
            m_menuCorner->setGeometry(place.right() + 1 - width, place.y(), width, place.height());
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::fitStorageNotice()
{
    if (!m_storageNotice)
        return;
    // What the menu takes stays its own: the bar never folds it away for the notice. Its
    // width comes from the style, as the bar may not have placed it yet.
    QStyleOptionMenuItem item;
    item.initFrom(menuBar());
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.text = m_applicationMenu->title();
    const QStyle* style = menuBar()->style();
    const QSize title = menuBar()->fontMetrics().size(Qt::TextShowMnemonic, item.text);
    const int menus = style->sizeFromContents(QStyle::CT_MenuBarItem, &item, title, menuBar()).width()
        + 2 * (style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, menuBar())
               + style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, menuBar()));
    const int room = menuBar()->width() - menus - m_languageMenu->sizeHint().width() - 3 * noticeGap;
    m_storageNotice->setRoom(std::max(0, room));
    m_menuCorner->updateGeometry();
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
    m_applicationMenu = applicationMenu;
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

    // At the right of the menu bar: the notices about what is stored (once the application
    // state is made) and the language menu.
    m_menuCorner = new QWidget(menuBar());
    auto* corner = new QHBoxLayout(m_menuCorner);
    corner->setContentsMargins(0, 0, 0, 0);
    corner->setSpacing(noticeGap);
    m_languageMenu = new LanguageMenu(m_localization, m_menuCorner);
    // Borderless, without the arrow that would hang at its lower corner.
    m_languageMenu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    corner->addWidget(m_languageMenu);
    menuBar()->setCornerWidget(m_menuCorner, Qt::TopRightCorner);
    menuBar()->installEventFilter(this);
    m_menuCorner->installEventFilter(this);
    // In a shown window the menu bar shows at once, with the content, in the next frame.
    if (isVisible())
        menuBar()->show();

    // Connected before any page is made, so that it hears of a change of language before the
    // pages do.
    connect(&m_localization, &Localization::changed, this, &MainWindow::languageChanged);
}

void MainWindow::languageChanged()
{
    // The words change in place: every part of the content re-reads its own words, so the
    // page, its tabs, scroll positions, the focus and typed text stay as they are, and
    // nothing is handed on to a device.
    const QLocale locale(localeIdentifier(m_localization.language()));
    QLocale::setDefault(locale);
    if (m_content)
        m_content->setLocale(locale);
    retranslate();
}

void MainWindow::retranslate()
{
    m_updateAction->setText(menuText(m_localization.text(updateItemTitle())));
    m_quitAction->setText(menuText(quitItemTitle(m_localization)));
}

void MainWindow::buildContent()
{
    const QLocale locale(localeIdentifier(m_localization.language()));
    QLocale::setDefault(locale);
    retranslate();

    m_frame = new QScrollArea;
    m_frame->setFrameShape(QFrame::NoFrame);
    m_frame->setWidgetResizable(true);
    // Only a small screen's fallback: the keyboard goes straight to the pages' controls.
    m_frame->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(m_frame);
    if (isVisible())
        m_frame->show();

    const DeviceGroupStatus* groups = m_groups ? m_groups() : nullptr;
    if (const Ablagehinweise* hinweise = groups ? groups->hinweise() : nullptr) {
        m_storageNotice = new StorageNotice(m_localization, *hinweise, m_menuCorner);
        // As tall as the language menu, so that the bar keeps its height as notices come.
        m_storageNotice->setFont(m_languageMenu->font());
        m_storageNotice->setFixedHeight(m_languageMenu->sizeHint().height());
        static_cast<QHBoxLayout*>(m_menuCorner->layout())->insertWidget(0, m_storageNotice);
        fitStorageNotice();
    }
    auto* content = new ContentView(m_localization, groups, m_updates, m_pages, AppSection::connection);
    content->setLocale(locale);
    // Never smaller than it is made for: in a smaller window it scrolls. The menu bar above
    // it is part of the window's size.
    content->setMinimumSize(minimumWindowSize.width(), minimumWindowSize.height() - menuBar()->sizeHint().height());
    m_frame->setWidget(content);
    // In a shown window the content shows at once, not a turn later: the next frame has it.
    if (isVisible())
        content->show();
    m_content = content;
}

} // namespace velvorn
