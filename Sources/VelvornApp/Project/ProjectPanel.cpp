/*
 * Frames one device's project controls, from top to bottom: title row, connection hint, the
 * caller's content, last message and apply report. The constructor does all the work from the
 * values it is given, and the optional parts are created only when their value calls for them.
 */
#include "Project/ProjectPanel.h"

#include "Project/ApplyReportView.h"
#include "Sprache/Localization.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace velvorn {

ProjectPanel::ProjectPanel(const QString& title, const QString& deviceName, bool isConnected, bool isWorking,
                           const std::optional<ProjectFiles::Notice>& message, const std::optional<ProjectApplyReport>& report,
                           QWidget* content, const Localization& texts, QWidget* parent)
    : QWidget(parent)
{
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    // The title is text to be translated and follows the language, whereas the device name below
    // is shown exactly as given.
    titleRow->addWidget(worded(texts, plainLabel(QString(), systemFont(13, QFont::DemiBold), Theme::textPrimary()), title));
    QLabel* name = plainLabel(deviceName, systemFont(12), Theme::textSecondary());
    name->setTextInteractionFlags(Qt::NoTextInteraction);
    // The stretch of 1 gives the name all spare width, which pushes the busy bar to the right
    // edge.
    titleRow->addWidget(name, 1);
    if (isWorking) {
        auto* busy = new QProgressBar;
        // An equal minimum and maximum of 0 makes Qt show a moving bar without a percentage.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedSize(60, 8);
        busy->setObjectName(QStringLiteral("busy"));
        titleRow->addWidget(busy);
    }
    layout->addLayout(titleRow);

    const auto addText = [&](const Message& text, const QColor& color) {
        QLabel* label = plainLabel(QString(), systemFont(12), color);
        label->setWordWrap(true);
        // `text` is copied because the callback can outlast the message passed in; only `texts` is
        // held by reference and must outlive the label.
        followLanguage(texts, label, [label, text, &texts] { label->setText(texts.render(text)); });
        layout->addWidget(label);
        return label;
    };
    if (!isConnected)
        addText(Message(QStringLiteral("Nicht verbunden — Sichern und Zurückspielen brauchen eine Verbindung zum "
                                       "Gerät.")),
                Theme::textSecondary());
    // Adding the content to the layout makes it a child of `inner`, which then deletes it.
    layout->addWidget(content);
    if (message)
        addText(message->text, message->isFailure ? Theme::danger() : Theme::textSecondary())
            ->setObjectName(QStringLiteral("message"));
    if (report)
        layout->addWidget(new ApplyReportView(*report, texts));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel(inner, false));
}

} // namespace velvorn
