#include "Shell/MainWindow.h"

#include "Shell/ContentView.h"
#include "Shell/LanguageMenu.h"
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
    buildContent();
}

MainWindow::MainWindow(WithoutContent, Localization& localization, std::function<const DeviceGroupStatus*()> groups,
                       UpdateService* updates, const PageFactory& pages, QWidget* parent)
    : QMainWindow(parent)
    , m_localization(localization)
    , m_groups(std::move(groups))
    , m_updates(updates)
    , m_pages(pages)
{
    setWindowTitle(QStringLiteral("Velvorn"));
    setMinimumSize(minimumWindowSize);
    QSize size(1180, 760);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size.expandedTo(minimumWindowSize));

    setWindowIcon(applicationIcon());

    // The application menu carries the product's name, which is never translated, checking
    // for updates and quitting. There is no item that opens a second window.
    QMenu* applicationMenu = menuBar()->addMenu(QStringLiteral("Velvorn"));
    m_updateAction = applicationMenu->addAction(menuText(localization.text(updateItemTitle())));
    followKannPruefen(updates, m_updateAction, [action = m_updateAction](bool kannPruefen) {
        action->setEnabled(kannPruefen);
    });
    if (updates)
        connect(m_updateAction, &QAction::triggered, updates, &UpdateService::jetztPruefen);
    applicationMenu->addSeparator();
    m_quitAction = applicationMenu->addAction(menuText(quitItemTitle(localization)));
    m_quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quitAction->setShortcutContext(Qt::ApplicationShortcut);
    m_quitAction->setMenuRole(QAction::QuitRole);
    // Closing the window ends the application the way the window's close button does.
    connect(m_quitAction, &QAction::triggered, this, &QWidget::close);

    m_languageMenu = new LanguageMenu(localization, menuBar());
    // Borderless, without the arrow that would hang at its lower corner.
    m_languageMenu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    menuBar()->setCornerWidget(m_languageMenu, Qt::TopRightCorner);

    // Rebuilt later, never inside the signal: the change may come from a menu item whose
    // owner the rebuild would delete under it.
    connect(&localization, &Localization::changed, this, &MainWindow::scheduleRebuild);
}

void MainWindow::buildFirstContent()
{
    if (!m_content)
        buildContent();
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

    const DeviceGroupStatus* groups = m_groups ? m_groups() : nullptr;
    auto* content = new ContentView(m_localization, groups, m_updates, m_pages);
    content->setLocale(locale);
    // The previous content is deleted by the window.
    setCentralWidget(content);
    // In a shown window the content shows at once, not a turn later: the next frame has it.
    if (isVisible())
        content->show();
    m_content = content;
}

} // namespace velvorn
