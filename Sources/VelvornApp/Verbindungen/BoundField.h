#pragma once

#include "UI/Binding.h"

#include <QLineEdit>

namespace velvorn {

// A one-line field in the dark look on a text that someone else owns. Every edit of the
// user goes straight into the binding; refresh() shows the owner's value without
// announcing it as an edit, and leaves the field alone while it already shows that value,
// so the cursor and what is being typed stay where they are.
//
// With a `preferredWidth` the field asks for that width and gives way down to
// `minimumWidth` in a narrow row; without one it is sized by its layout.
class BoundField final : public QLineEdit {
    Q_OBJECT

public:
    BoundField(Binding<QString> binding, int preferredWidth, int minimumWidth, QWidget* parent = nullptr);

    void refresh();

    QSize sizeHint() const override;

private:
    Binding<QString> m_binding;
    int m_preferredWidth;
};

} // namespace velvorn
