#pragma once

#include <QColor>
#include <QFont>
#include <QStaticText>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace velvorn {

// Plain text wrapped at word boundaries onto at most `maxLines` lines; text that does not
// fit is cut after the last line with an ellipsis. The text is laid out once per text, font
// and width, not at every paint: rows of long lists repaint often.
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
    QStringList layOut(int width, const QFont& font) const;
    // Whether a new text can change what the layout gives the label. Asking the layout
    // again lays out the whole window: rows of long lists change their texts often.
    bool sizeFollowsText() const;
    // Forgets the laid-out lines and the size hint.
    void textOrFontChanged();

    QString m_text;
    int m_maxLines;
    QColor m_color;
    std::optional<QFont> m_reservedFont;

    // The lines for the last width asked for, and their shaped form for painting.
    mutable int m_linesWidth = -1;
    mutable QStringList m_lines;
    mutable std::vector<QStaticText> m_shaped;
    mutable QSize m_sizeHint;
};

} // namespace velvorn
