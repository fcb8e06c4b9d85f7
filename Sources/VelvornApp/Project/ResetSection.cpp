/*
 * Stacks a title, an explanation, a fixed reminder in the accent colour and a button in one
 * column, and passes each click on to the given action.
 */
#include "Project/ResetSection.h"

#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velvorn {

ResetSection::ResetSection(const QString& title, const QString& explanation, const QString& buttonTitle,
                           bool isEnabled, std::function<void()> action, const Localization& texts, QWidget* parent)
    : QWidget(parent)
    , m_button(worded(texts, new KitButton(QString(), SecondaryButtonStyle{}, this), buttonTitle))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(worded(texts, plainLabel(QString(), systemFont(12, QFont::DemiBold), Theme::textPrimary()), title));
    QLabel* text = worded(texts, plainLabel(QString(), systemFont(11), Theme::textSecondary()), explanation);
    text->setWordWrap(true);
    layout->addWidget(text);
    QLabel* reminder = worded(texts, plainLabel(QString(), systemFont(11), Theme::accent()),
                              QStringLiteral("Vorher ein Projekt sichern — nur damit lässt sich das rückgängig machen."));
    reminder->setWordWrap(true);
    layout->addWidget(reminder);
    // Stretch 0 with AlignLeft keeps the button at its own width instead of the full width of the
    // column.
    layout->addWidget(m_button, 0, Qt::AlignLeft);
    m_button->setEnabled(isEnabled);
    // The action is moved into the lambda, so it lives as long as the connection. It is called
    // without a check and must not be empty, since an empty std::function throws when called.
    connect(m_button, &KitButton::clicked, this, [action = std::move(action)] { action(); });
}

} // namespace velvorn
