#include "Project/ResetSection.h"

#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/Worded.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velvorn {

ResetSection::ResetSection(const QString& title, const QString& explanation, const QString& buttonTitle,
                           bool isEnabled, std::function<void()> action, const Localization& texts, QWidget* parent)
    : QWidget(parent)
    , m_button(worded(new KitButton(QString(), SecondaryButtonStyle{}, this), texts, buttonTitle))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(worded(plainLabel(QString(), systemFont(12, QFont::DemiBold), Theme::textPrimary()), texts, title));
    QLabel* text = worded(plainLabel(QString(), systemFont(11), Theme::textSecondary()), texts, explanation);
    text->setWordWrap(true);
    layout->addWidget(text);
    QLabel* reminder = worded(plainLabel(QString(), systemFont(11), Theme::accent()), texts,
                              QStringLiteral("Vorher ein Projekt sichern — nur damit lässt sich das rückgängig machen."));
    reminder->setWordWrap(true);
    layout->addWidget(reminder);
    layout->addWidget(m_button, 0, Qt::AlignLeft);
    m_button->setEnabled(isEnabled);
    connect(m_button, &KitButton::clicked, this, [action = std::move(action)] { action(); });
}

} // namespace velvorn
