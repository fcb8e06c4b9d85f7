#pragma once

#include <QColor>

namespace velvorn {

// The eleven colours of the application's one dark look. Each is made once, on first use.
namespace Theme {

const QColor& background();    // behind the detail area; inside text fields
const QColor& panel();         // sidebar; panels
const QColor& panelRaised();   // raised panels; selected rows and tabs; secondary buttons
const QColor& border();        // outlines
const QColor& textPrimary();
const QColor& textSecondary(); // also the disconnected state
const QColor& accent();        // connecting; simulated devices; primary buttons
const QColor& program();       // program tally
const QColor& preview();       // preview tally
const QColor& danger();        // errors; lost or failed connections; destructive buttons
const QColor& success();       // connected

// Corner radius of panels, buttons, fields, tabs and the selected sidebar row.
inline constexpr qreal cornerRadius = 6;

} // namespace Theme

} // namespace velvorn
