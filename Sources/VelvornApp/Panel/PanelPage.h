#pragma once

#include "Panel/PanelModels.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QScrollArea;
class QStackedWidget;

namespace velvorn {

class LineLimitedLabel;
class Localization;
class MessageLine;
class PanelButtonGrid;
class PanelLevelPicker;
class PanelPortNameSource;
class PanelSession;
class SectionHeading;
class StatusDot;

// The Smart Control page for one panel entry: heading, the session's error text, and while
// connected the router note, the controls (level, take mode, backlights, router link) and
// the button cards. Everything shown is the panel's reported state; the level is the page's
// only state and starts at SDI A.
class PanelContent final : public QWidget {
    Q_OBJECT

public:
    PanelContent(PanelSession& session, const Localization& localization, PanelPortNameSource& portNames,
                 QWidget* parent = nullptr);

    PanelLevel level() const { return m_level; }
    void setLevel(PanelLevel level);

    MessageLine* errorLine() const { return m_error; }
    // The not-connected text, the no-buttons text or the controls with the grid.
    QWidget* currentBody() const;
    QLabel* notConnectedText() const { return m_notConnected; }
    QLabel* noButtonsText() const { return m_noButtons; }
    QWidget* labelNotice() const { return m_notice; }
    LineLimitedLabel* labelNoticeText() const { return m_noticeText; }
    PanelLevelPicker* levelPicker() const { return m_levels; }
    QCheckBox* takeModeBox() const { return m_takeMode; }
    QCheckBox* backlightBox() const { return m_backlight; }
    QCheckBox* destinationBacklightBox() const { return m_destinationBacklight; }
    StatusDot* routerDot() const { return m_routerDot; }
    QLabel* routerText() const { return m_routerText; }
    PanelButtonGrid* grid() const { return m_grid; }

private:
    QWidget* makeMain();
    QWidget* makeControls();
    QWidget* group(QLabel*& title, QWidget* content);
    QCheckBox* checkBox(std::function<std::int64_t(const PanelSettings&)> value,
                        std::function<void(std::int64_t)> send);
    void refresh();
    void retranslate();
    void applyTexts();

    PanelSession& m_session;
    const Localization& m_localization;
    PanelPortNameSource& m_portNames;
    PanelLevel m_level = PanelLevel::a;
    SectionHeading* m_heading;
    MessageLine* m_error;
    QStackedWidget* m_body;
    QLabel* m_notConnected;
    QLabel* m_noButtons;
    QWidget* m_main = nullptr;
    QWidget* m_notice = nullptr;
    LineLimitedLabel* m_noticeText = nullptr;
    PanelLevelPicker* m_levels = nullptr;
    QLabel* m_levelTitle = nullptr;
    QLabel* m_takeTitle = nullptr;
    QLabel* m_lightTitle = nullptr;
    QLabel* m_routerTitle = nullptr;
    QCheckBox* m_takeMode = nullptr;
    QCheckBox* m_backlight = nullptr;
    QCheckBox* m_destinationBacklight = nullptr;
    StatusDot* m_routerDot = nullptr;
    QLabel* m_routerText = nullptr;
    QScrollArea* m_gridArea = nullptr;
    PanelButtonGrid* m_grid = nullptr;
};

// The Smart Control page's content for `session`, as the panel page's container asks for
// it. `portNames` names the ports of the panel's router (see PanelPortNameSource); it must
// outlive the page.
QWidget* makePanelPage(PanelSession& session, const Localization& localization, PanelPortNameSource& portNames,
                       QWidget* parent = nullptr);

} // namespace velvorn
