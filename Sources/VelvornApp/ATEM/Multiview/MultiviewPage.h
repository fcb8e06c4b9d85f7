#pragma once

class QWidget;

namespace velvorn {

class ATEMSession;
class Localization;

// The content of the multiview page for one switcher, for the ATEM page container. The
// session and the text lookup must outlive the widget.
QWidget* makeMultiviewPage(ATEMSession& session, const Localization& texts, QWidget* parent = nullptr);

} // namespace velvorn
