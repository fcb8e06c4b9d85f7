#include "HyperDeck/HyperDeckViewParts.h"

#include "UI/DarkFieldAppearance.h"
#include "UI/PanelBackground.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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

QLabel* text(const QString& text, int size, const QColor& color, QWidget* parent, QFont::Weight weight)
{
    return plainLabel(text, systemFont(size, weight), color, parent);
}

QLineEdit* field(const QString& placeholder, int width, std::function<void(const QString&)> write, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    edit->setFixedWidth(width);
    DarkFieldAppearance::apply(edit);
    QObject::connect(edit, &QLineEdit::textEdited, edit, std::move(write));
    return edit;
}

void showInField(QLineEdit* field, const QString& value)
{
    if (field->text() != value)
        field->setText(value);
}

QWidget* captioned(const QString& caption, QWidget* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(text(caption, 11, Theme::textSecondary(), box));
    field->setParent(box);
    column->addWidget(field);
    return box;
}

QBoxLayout* row(int spacing)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace velvorn::HyperDeckViewParts
