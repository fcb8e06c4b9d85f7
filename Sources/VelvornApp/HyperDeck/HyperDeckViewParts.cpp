/*
 * Builds panels, labels, text fields and rows from free functions that keep no state. Widgets are
 * created under the parent passed in, which then owns them, so the returned raw pointers only
 * serve layout and later updates. panelColumn is the base that fillingPanel wraps, and field is
 * the base that shortLabelField ties to a session.
 */
#include "HyperDeck/HyperDeckViewParts.h"

#include "HyperDeck/HyperDeckSession.h"
#include "Sprache/Localization.h"

#include "UI/DarkFieldAppearance.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace velvorn::HyperDeckViewParts {

PanelColumn panelColumn(bool raised, int padding, int spacing, QWidget* parent)
{
    auto* panel = new PanelBackground(raised, parent);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);
    return {panel, column};
}

PanelColumn fillingPanel(QWidget* owner)
{
    // Qt installs only one layout per widget, so `owner` must not have a layout yet.
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    const PanelColumn filling = panelColumn(false, 14, 12, owner);
    outer->addWidget(filling.panel);
    return filling;
}

QLabel* text(const QString& text, int size, const QColor& color, QWidget* parent, QFont::Weight weight)
{
    return plainLabel(text, systemFont(size, weight), color, parent);
}

QLabel* panelTitle(const QString& title, QWidget* panel)
{
    return text(title, 13, Theme::textPrimary(), panel, QFont::DemiBold);
}

QLineEdit* field(int width, std::function<void(const QString&)> write, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedWidth(width);
    DarkFieldAppearance::apply(edit);
    // textEdited fires for typing but not for setText, so a value put in by showInField is not
    // handed back to `write`.
    QObject::connect(edit, &QLineEdit::textEdited, edit, std::move(write));
    return edit;
}

void showPlaceholder(QLineEdit* field, int width, const QString& placeholder)
{
    // The width is set again before fitting, so a field widened for a long placeholder starts from
    // `width` when a shorter one follows.
    field->setPlaceholderText(placeholder);
    field->setFixedWidth(width);
    DarkFieldAppearance::fitPlaceholder(field);
}

QLineEdit* shortLabelField(HyperDeckSession& session, int width, QWidget* parent)
{
    return field(width,
                 [weak = QPointer<HyperDeckSession>(&session)](const QString& edited) {
                     if (weak)
                         weak->setShortLabel(edited);
                 },
                 parent);
}

void showInField(QLineEdit* field, const QString& value)
{
    // setText would move the cursor to the end and clear the undo history even for an equal text.
    if (field->text() != value)
        field->setText(value);
}

Captioned captioned(QWidget* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The caption starts empty; the caller sets its text through the returned pointer.
    QLabel* caption = text({}, 11, Theme::textSecondary(), box);
    column->addWidget(caption);
    field->setParent(box);
    column->addWidget(field);
    return {box, caption};
}

QBoxLayout* row(int spacing)
{
    // Created without a parent, so the caller has to add it to a layout or set it on a widget,
    // which then owns it.
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace velvorn::HyperDeckViewParts
