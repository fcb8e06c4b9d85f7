#pragma once

#include "Project/ProjectApplyReport.h"
#include "UI/PanelBackground.h"

class QScrollArea;

namespace velvorn {

class Localization;

// The report of a transfer: a heading, then every line as a row with the symbol of its
// list (changed, skipped, problem), scrolling once the rows need more than 180 points; or
// the all-equal text when the report holds no line. Each line is worded in the window's
// language, and again after a change of language.
class BerichtTafel final : public PanelBackground {
    Q_OBJECT

public:
    static constexpr int hoechsteHoehe = 180;

    BerichtTafel(const ProjectApplyReport& bericht, const Localization& texte, QWidget* parent = nullptr);

    // The scrolling area of the rows; none for an empty report.
    QScrollArea* zeilenBereich() const { return m_bereich; }

private:
    QScrollArea* m_bereich = nullptr;
};

} // namespace velvorn
