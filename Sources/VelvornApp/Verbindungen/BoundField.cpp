/*
 * Passes text both ways between a line edit and a binding: what the user types goes out at once,
 * the owner's value comes in only through refresh().
 */
#include "Verbindungen/BoundField.h"

#include "UI/DarkFieldAppearance.h"
#include "UI/SystemFont.h"

#include <QSignalBlocker>

namespace velvorn {

BoundField::BoundField(Binding<QString> binding, int preferredWidth, int minimumWidth, QWidget* parent)
    : QLineEdit(parent)
    , m_binding(std::move(binding))
    , m_preferredWidth(preferredWidth)
{
    DarkFieldAppearance::apply(this);
    setFont(systemFont(13));
    if (minimumWidth > 0)
        setMinimumWidth(minimumWidth);
    // textEdited, unlike textChanged, is not emitted for setText(), so only typing reaches the
    // binding.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { m_binding.set(text); });
    refresh();
}

QSize BoundField::sizeHint() const
{
    const QSize natural = QLineEdit::sizeHint();
    // A preferred width of 0 or less counts as none.
    return m_preferredWidth > 0 ? QSize(m_preferredWidth, natural.height()) : natural;
}

void BoundField::refresh()
{
    const QString value = m_binding.get();
    if (value == text())
        return;
    const QSignalBlocker quiet(this);
    setText(value);
}

} // namespace velvorn
