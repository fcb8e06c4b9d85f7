/*
 * Turns an apply report into a few lines of text and shows them as labels. texts decides which
 * parts exist and words them; the constructor makes one empty label per line, and the language
 * callback fills them by calling texts again. Both walk the parts in the same order, and that
 * order alone ties a line to its label.
 */
#include "Project/ApplyReportView.h"

#include "Sprache/Localization.h"
#include "Text/FormatString.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velvorn {

namespace {

constexpr std::size_t changedShown = 12;
constexpr std::size_t skippedShown = 6;

QString joinedFirst(const std::vector<Message>& lines, std::size_t count, const Localization& localization)
{
    // Takes at most `count` lines, fewer if the list is shorter.
    QStringList shown;
    for (std::size_t i = 0; i < lines.size() && i < count; ++i)
        shown << localization.render(lines[i]);
    return shown.join(QStringLiteral(", "));
}

} // namespace

ApplyReportView::Texts ApplyReportView::texts(const ProjectApplyReport& report, const Localization& localization)
{
    Texts texts;
    if (!report.changed.empty()) {
        // The heading counts all changes, though only the first twelve are listed. With 15 changes
        // it says 15, and the lines end with a remark that 3 more follow.
        texts.changedHeading = formatted(localization.text(QStringLiteral("Geändert (%@):")),
                                         {QString::number(report.changed.size())});
        QString lines = joinedFirst(report.changed, changedShown, localization);
        if (report.changed.size() > changedShown)
            lines += formatted(localization.text(QStringLiteral(" … und %@ weitere")),
                               {QString::number(report.changed.size() - changedShown)});
        texts.changedLines = lines;
    } else if (report.problems.empty()) {
        // Said only when there are neither changes nor problems; skipped lines may still follow
        // it.
        texts.nothingToChange = localization.text(QStringLiteral("Nichts zu ändern — das Gerät stand bereits so."));
    }
    if (!report.skipped.empty())
        texts.skipped =
            localization.text(QStringLiteral("Übersprungen: ")) + joinedFirst(report.skipped, skippedShown, localization);
    for (const Message& problem : report.problems)
        texts.problems.push_back(localization.render(problem));
    return texts;
}

ApplyReportView::ApplyReportView(const ProjectApplyReport& report, const Localization& localization, QWidget* parent)
    : QWidget(parent)
{
    const Texts shown = texts(report, localization);
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    // Which lines there are depends on the report alone; a change of language words them anew.
    std::vector<QLabel*> labels;
    // The order of the calls to add must match the order in which the callback below collects its
    // lines, or texts land in labels of another style.
    const auto add = [&](const QFont& font, const QColor& color) {
        QLabel* label = plainLabel(QString(), font, color);
        label->setWordWrap(true);
        layout->addWidget(label);
        labels.push_back(label);
    };
    // The heading and the lines are set together in texts, so one check makes both labels.
    if (shown.changedHeading) {
        add(systemFont(11, QFont::DemiBold), Theme::textSecondary());
        add(systemFont(11), Theme::textPrimary());
    }
    if (shown.nothingToChange)
        add(systemFont(12), Theme::success());
    if (shown.skipped)
        add(systemFont(11), Theme::accent());
    for (std::size_t i = 0; i < shown.problems.size(); ++i)
        add(systemFont(11), Theme::danger());
    // The report is copied into the callback, because the caller's may be gone when the language
    // changes. The localization is held by reference and has to outlive the view.
    followLanguage(localization, this, [labels, report, &localization] {
        const Texts now = texts(report, localization);
        std::vector<QString> lines;
        for (const auto& part : {now.changedHeading, now.changedLines, now.nothingToChange, now.skipped}) {
            if (part)
                lines.push_back(*part);
        }
        lines.insert(lines.end(), now.problems.begin(), now.problems.end());
        // The same report gives the same parts in every language, so both lists have equal length;
        // the double bound keeps the index valid in either.
        for (std::size_t i = 0; i < labels.size() && i < lines.size(); ++i)
            labels[i]->setText(lines[i]);
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel(inner, true));
}

} // namespace velvorn
