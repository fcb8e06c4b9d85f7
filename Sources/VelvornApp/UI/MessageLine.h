#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <limits>

class QPlainTextEdit;

namespace velvorn {


// The line where a page or a row says what went wrong or what to note. It keeps the room
// of its lines whether it says something or not, so a message that comes or goes moves no
// control around it. The whole message stands in it, as plain text whatever a device
// sends, and can be selected and copied; one longer than its lines scrolls inside them
// (the wheel scrolls it once it has the focus; Tab reaches it only while it scrolls).
class MessageLine final : public QWidget {
    Q_OBJECT

public:
    MessageLine(int lines, const QFont& font, const QColor& color, QWidget* parent = nullptr);

    // An empty text says nothing and still keeps the room.
    void setText(const QString& text);
    void clear() { setText(QString()); }
    QString text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    void setColor(const QColor& color);

    // The lines the message takes at the line's width, the first `most` of them.
    QStringList laidOutLines(int most = std::numeric_limits<int>::max()) const;
    // Whether the whole message stands in the line's room without scrolling.
    bool showsWhole() const;
    // The part that shows and scrolls the text.
    QWidget* textView() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int reservedHeight() const;
    // Tab reaches the line only while it has more to show than its room.
    void followOverflow();

    int m_lines;
    QString m_text;
    QPlainTextEdit* m_view;
};

} // namespace velvorn
