#pragma once

#include <QLabel>
#include <QString>

namespace velvorn {

// One line of plain text in the width its layout gives it, whatever the text: a longer
// text is cut short with an ellipsis, and then its whole text is one click away (a click
// shows it beside the label, as does the pointer resting on it). The label's size never
// follows its text, so nothing beside or below it moves when the text changes.
class ElidedLabel final : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_fullText; }
    bool isElided() const { return text() != m_fullText; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void elide();

    QString m_fullText;
};

} // namespace velvorn
