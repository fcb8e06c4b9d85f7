#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

namespace velvorn {

// Plain text wrapped at word boundaries onto at most `maxLines` lines; text that does not
// fit is cut after the last line with an ellipsis.
class LineLimitedLabel final : public QWidget {
    Q_OBJECT

public:
    LineLimitedLabel(const QString& text, int maxLines, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }

    // The lines as shown at `width`.
    QStringList linesForWidth(int width) const;

    // The label also keeps the height the text needs in `font` (a bold look that comes and
    // goes then never changes the label's height, nor moves what lies below it).
    void setReservedFont(const QFont& font);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesForWidth(int width, const QFont& font) const;

    QString m_text;
    int m_maxLines;
    QColor m_color;
    std::optional<QFont> m_reservedFont;
};

} // namespace velvorn
