#pragma once

#include "Shell/AppSection.h"

#include <QWidget>

class QSplitter;

namespace velvorn {

class DeviceGroupStatus;
class Localization;
class PageFactory;
class Sidebar;
class UpdateService;

// The window's content: the sidebar of pages and the detail area with the selected page.
// Only the selected page exists; it is made anew on each selection. A new content starts
// on the page it is given, the connections page at the start of the application.
class ContentView final : public QWidget {
    Q_OBJECT

public:
    // `groups` (the group lights) and `updates` (the update button) may be none.
    ContentView(const Localization& localization, const DeviceGroupStatus* groups, UpdateService* updates,
                const PageFactory& pages, AppSection shown = AppSection::connection, QWidget* parent = nullptr);

    AppSection selection() const { return m_selection; }
    // What pressing a sidebar row does: the previous page goes, the new one is made.
    void setSelection(AppSection section);

    Sidebar* sidebar() const { return m_sidebar; }
    QWidget* page() const { return m_page; }
    QSplitter* splitter() const { return m_splitter; }

private:
    const Localization& m_localization;
    const PageFactory& m_pages;
    QSplitter* m_splitter;
    Sidebar* m_sidebar;
    QWidget* m_detail;
    QWidget* m_page = nullptr;
    AppSection m_selection = AppSection::connection;
};

} // namespace velvorn
