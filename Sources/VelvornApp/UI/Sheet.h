#pragma once

#include <QDialog>
#include <QPointer>

class QScrollArea;

namespace velvorn {

// A dialog over the window that never reaches past it, however small the window: the
// content scrolls inside once the window leaves too little room, the footer (the buttons)
// stays in view below it, and the sheet keeps within the window as it grows or the
// window changes. Its size otherwise follows what the content and footer ask for. It
// opens with the focus on the content's first field.
class Sheet : public QDialog {
    Q_OBJECT

public:
    // The room left free above and below the sheet inside its window.
    static constexpr int windowMargin = 16;

    QScrollArea* body() const { return m_body; }

protected:
    explicit Sheet(QWidget* parent);

    // Puts `content` into the scrolling part and `footer` below it; both replace (and
    // delete) what was there before.
    void setParts(QWidget* content, QWidget* footer);
    // Deletes the content and the footer.
    void clearParts();

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The height the content may take: the window's, less the margins, the sheet's frame
    // and the footer. Unbounded without a window.
    int contentRoom() const;
    // Moves the sheet back inside its window where it lies across an edge.
    void keepInsideWindow();
    // Gives the focus to the content's first field, unless it is inside the content already.
    void focusFirstField();

    QScrollArea* m_body;
    QPointer<QWidget> m_footer;
    QPointer<QWidget> m_window;
};

} // namespace velvorn
