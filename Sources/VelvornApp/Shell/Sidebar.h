#pragma once

#include "Shell/AppSection.h"
#include "AppState/DeviceGroupStatus.h"

#include <QWidget>

#include <map>

class QLabel;
class QVBoxLayout;

namespace velvorn {

class KitButton;
class Localization;
class SidebarGroupHeading;
class SidebarRow;
class UpdateService;

// The left column of the window: the product name, the page rows in their groups with the
// groups' status lights, and at the foot the version and the update button. A plain stack,
// not a scrolling list; when the window is too low for the full vertical paddings, they
// shrink just as far as needed.
class Sidebar final : public QWidget {
    Q_OBJECT

public:
    // `groups` and `updates` may be none: no lights, and a disabled update button.
    Sidebar(const Localization& localization, const DeviceGroupStatus* groups, UpdateService* updates,
            QWidget* parent = nullptr);

    void setSelection(AppSection section);

    SidebarRow* row(AppSection section) const { return m_rows.at(section); }
    // The heading of a group with a light.
    SidebarGroupHeading* heading(DeviceGroup group) const { return m_lightHeadings.at(group); }
    // Every group heading, top to bottom.
    const std::vector<SidebarGroupHeading*>& headings() const { return m_headings; }
    QLabel* versionLabel() const { return m_version; }
    KitButton* updateButton() const { return m_updateButton; }
    // 1 with the full vertical paddings, less while they are tightened.
    qreal density() const { return m_density; }

    // As low as the tightest paddings allow, so that the window's minimum height holds.
    QSize minimumSizeHint() const override;

signals:
    void sectionPressed(AppSection section);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addRow(AppSection section, bool inGroup);
    void addHeading(const QString& germanTitle, std::optional<DeviceGroup> group);
    void refreshLights();
    void setDensity(qreal density);
    // Tightens the vertical paddings just as far as the height asks for.
    void fitPaddings();
    // The vertical paddings that the density scales, added up.
    int paddingsAt(qreal density) const;

    const Localization& m_localization;
    const DeviceGroupStatus* m_groups;
    QVBoxLayout* m_stack;
    QWidget* m_header = nullptr;
    std::map<AppSection, SidebarRow*> m_rows;
    std::map<DeviceGroup, SidebarGroupHeading*> m_lightHeadings;
    std::vector<SidebarGroupHeading*> m_headings;
    QLabel* m_version = nullptr;
    KitButton* m_updateButton = nullptr;
    qreal m_density = 1;
};

} // namespace velvorn
