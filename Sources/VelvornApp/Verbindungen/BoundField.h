#pragma once

#include "UI/Binding.h"

#include <QLineEdit>

namespace velvorn {

// A one-line field in the dark look on a text that someone else owns. Every edit of the
// user goes straight into the binding; refresh() shows the owner's value without
// announcing it as an edit, and leaves the field alone while it already shows that value,
// so the cursor and what is being typed stay where they are.
class BoundField final : public QLineEdit {
    Q_OBJECT

public:
    BoundField(Binding<QString> binding, int width, QWidget* parent = nullptr);

    void refresh();

private:
    Binding<QString> m_binding;
};

} // namespace velvorn
