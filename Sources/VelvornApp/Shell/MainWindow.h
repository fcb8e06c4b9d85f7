#pragma once


#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QScreen>

#include <functional>
#include <optional>

class QAction;
class QIcon;
class QMenu;
class QScrollArea;

namespace velvorn {

class ContentView;
class DeviceGroupStatus;
class LanguageMenu;
class Localization;
class PageFactory;
class StorageNotice;
class UpdateService;

// The application's single window: dark, with its own icon, a menu with the update and quit
// items, the language menu at the right of the menu bar, and the pages-and-sidebar content,
// which is built anew in the chosen language whenever the language changes, with the page,
// tabs, scroll positions, focus and typed texts it showed. The content is made for at least 980 by 640; the window is that large at
// least where the screen has room for it, and where it has not, the content scrolls in it.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr QSize minimumWindowSize {980, 640};

    // The application's own icon, drawn for it (also installed for the desktop entry).
    static QIcon applicationIcon();

    // `groups` is asked for at every build of the content (the first ask makes the
    // application state); it and `updates` may give none.
    MainWindow(Localization& localization, std::function<const DeviceGroupStatus*()> groups, UpdateService* updates,
               const PageFactory& pages, QWidget* parent = nullptr);

    // The window without its menu bar, icon and content yet, for the start: shown first, it
    // is on screen at once, and `buildFirstContent()` then builds what its first frame shows.
    // Until then the actions and the language menu are none.
    struct WithoutContent {};
    MainWindow(WithoutContent, Localization& localization, std::function<const DeviceGroupStatus*()> groups,
               UpdateService* updates, const PageFactory& pages, QWidget* parent = nullptr);
    // Builds the menu bar, the icon and the content unless they stand already.
    void buildFirstContent();

    ContentView* content() const { return m_content; }
    QAction* updateAction() const { return m_updateAction; }
    // "Beenden" (Ctrl+Q): closes the window, which ends the application.
    QAction* quitAction() const { return m_quitAction; }
    LanguageMenu* languageMenu() const { return m_languageMenu; }
    // The notices about what is stored, in the menu bar beside the language menu; none
    // without the application state.
    StorageNotice* storageNotice() const { return m_storageNotice; }
    // The frame that scrolls the content where the window is smaller than it is made for.
    QScrollArea* contentFrame() const { return m_frame; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildFrame();
    void buildContent();
    void languageChanged();
    void retranslate();
    // Follows the screen the window is on: its free area bounds the window's minimum size.
    void followScreen(QScreen* screen);
    void fitToScreen();
    // Gives the notice the room the menu bar has beside its menus.
    void fitStorageNotice();

    Localization& m_localization;
    std::function<const DeviceGroupStatus*()> m_groups;
    UpdateService* m_updates;
    const PageFactory& m_pages;
    QAction* m_updateAction = nullptr;
    QAction* m_quitAction = nullptr;
    LanguageMenu* m_languageMenu = nullptr;
    QMenu* m_applicationMenu = nullptr;
    QWidget* m_menuCorner = nullptr;
    StorageNotice* m_storageNotice = nullptr;
    QScrollArea* m_frame = nullptr;
    ContentView* m_content = nullptr;
    QPointer<QScreen> m_screen;
    bool m_followsScreen = false;
};

} // namespace velvorn
