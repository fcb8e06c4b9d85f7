#include "Verbindungen/BoundField.h"

#include "UI/DarkFieldAppearance.h"
#include "UI/SystemFont.h"

#include <QSignalBlocker>

namespace velvorn {

BoundField::BoundField(Binding<QString> binding, int width, QWidget* parent)
    : QLineEdit(parent)
    , m_binding(std::move(binding))
{
    DarkFieldAppearance::apply(this);
    setFont(systemFont(13));
    if (width > 0)
        setFixedWidth(width);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { m_binding.set(text); });
    refresh();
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
