#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace velvorn {

class LineLimitedLabel;

// The line where a page or a row says what went wrong or what to note. It keeps the room
// of its lines whether it says something or not, so a message that comes or goes moves no
// control around it. A message longer than its lines is cut with an ellipsis and stands in
// full (up to a bound) in the tooltip. Shown as plain text, whatever a device sends.
class MessageLine final : public QWidget {
    Q_OBJECT

public:
    // The most characters kept of a message: a device's refusal may be many kilobytes.
    static constexpr int keptLength = 2000;

    MessageLine(int lines, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    // An empty text says nothing and still keeps the room.
    void setText(const QString& text);
    void clear() { setText(QString()); }
    // The message as kept (cut to `keptLength`).
    QString text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    void setColor(const QColor& color);
    // The lines as shown at the line's width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // What the tooltip of a message says: the message as plain text, never as markup.
    static QString toolTipFor(const QString& text);
    // `text` cut to `keptLength` characters without splitting one, with an ellipsis when cut.
    static QString kept(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int reservedHeight() const;
    void placeLabel();

    int m_lines;
    QString m_text;
    LineLimitedLabel* m_label;
};

} // namespace velvorn
