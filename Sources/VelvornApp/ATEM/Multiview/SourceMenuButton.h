#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QString>

namespace velvorn {

// The source line of a window card: the source's name, cut off with an ellipsis when it
// does not fit, and a small chevron, in an outlined field. Pressing it opens the menu, and
// so does an arrow key: it never moves the focus on to a control that Space would then press.
class SourceMenuButton final : public QAbstractButton {
    Q_OBJECT

public:
    SourceMenuButton(const QString& name, const QFont& font, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    // Other words for the same source, for a change of language.
    void setName(const QString& name);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_name;
};

} // namespace velvorn
