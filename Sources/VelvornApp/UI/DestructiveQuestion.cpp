/*
 * Builds a warning box with two buttons and tells afterwards whether the destructive one closed
 * it.
 */
#include "UI/DestructiveQuestion.h"

#include <QPushButton>

namespace velvorn {

DestructiveQuestion::DestructiveQuestion(const QString& title, const QString& text, const QString& safeAnswer,
                                         const QString& destructiveAnswer, QWidget* parent)
    : QMessageBox(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent)
{
    setTextFormat(Qt::PlainText);
    m_safe = addButton(safeAnswer, QMessageBox::RejectRole);
    m_destructive = addButton(destructiveAnswer, QMessageBox::DestructiveRole);
    setDefaultButton(m_safe);
    setEscapeButton(m_safe);
}

bool DestructiveQuestion::confirmed() const
{
    // Escape and closing the window count as the safe button, and before an answer there is no
    // clicked button: both give false.
    return clickedButton() == m_destructive;
}

} // namespace velvorn
