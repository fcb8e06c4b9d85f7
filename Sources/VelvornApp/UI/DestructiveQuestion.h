#pragma once

#include <QMessageBox>

class QPushButton;

namespace velvorn {

// A warning whose one answer destroys or overwrites something: the safe answer comes first
// and is the default and Escape's button, so that neither Return nor Escape loses anything;
// only a deliberate choice of the other answer does. Texts are shown as plain text.
class DestructiveQuestion final : public QMessageBox {
    Q_OBJECT

public:
    DestructiveQuestion(const QString& title, const QString& text, const QString& safeAnswer,
                        const QString& destructiveAnswer, QWidget* parent);

    QPushButton* safeButton() const { return m_safe; }
    QPushButton* destructiveButton() const { return m_destructive; }
    // Whether the question was closed with the destructive answer.
    bool confirmed() const;

private:
    QPushButton* m_safe;
    QPushButton* m_destructive;
};

} // namespace velvorn
