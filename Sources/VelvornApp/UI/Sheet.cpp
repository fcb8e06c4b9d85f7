/*
 * Builds a dialog whose size is recomputed from its content, its footer and the window behind it.
 * A scrolling body takes the content's wanted size, capped by the room that the sheet reports
 * through a callback, and a fixed-size layout makes the dialog follow that hint. Layout requests
 * from the content and resizes or moves of the window arrive through event filters and invalidate
 * the hint. Whenever the sheet is shown or resized, it is pushed back inside the window, and on
 * showing it also places the focus.
 */
#include "UI/Sheet.h"

#include "UI/TabStop.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>

namespace velvorn {

namespace {

// The scrolling part: as large as its content asks, but no taller than the sheet's room.
// (QScrollArea's own hint stops at a few hundred points whatever the content.) The content
// keeps its own size, its height for its width, rather than being stretched or squeezed
// to the view; the view scrolls over what lies below.
class SheetBody final : public QScrollArea {
public:
    // `room` is asked again at each size hint rather than stored, since the window, the frame and
    // the footer can change between two calls.
    SheetBody(std::function<int()> room, QWidget* parent)
        : QScrollArea(parent)
        , m_room(std::move(room))
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        // The fields inside take the focus; a focused body would ring the whole sheet.
        setFocusPolicy(Qt::NoFocus);
    }

    void take(QWidget* content)
    {
        content->setAutoFillBackground(false);
        setWidget(content);
        // The content's layout tells its new size here; the sheet follows it.
        content->installEventFilter(this);
        // With widgetResizable off the scroll area leaves the content's size alone, so it has to
        // be set by hand here and again at each layout request.
        content->resize(contentSize());
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        const QSize content = contentSize();
        const int room = std::max(m_room(), 0);
        if (content.height() <= room)
            return content;
        // The scroll bar takes its width from the view, so that much is added: otherwise it would
        // cover the content's right edge, which the horizontal bar, being switched off, could not
        // bring back.
        return {content.width() + verticalScrollBar()->sizeHint().width(), room};
    }

    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            widget()->resize(contentSize());
            updateGeometry();
        }
        return QScrollArea::eventFilter(watched, event);
    }

private:
    QSize contentSize() const
    {
        const QWidget* content = widget();
        if (!content)
            return {0, 0};
        // As a layout would size it: a fixed width counts over the hint.
        const QSize wanted = content->sizeHint()
                                 .expandedTo(content->minimumSizeHint())
                                 .boundedTo(content->maximumSize())
                                 .expandedTo(content->minimumSize());
        // Wrapped text needs its height worked out for the final width; the hint's own height
        // belongs to another width once the limits above have changed it.
        const int height = content->hasHeightForWidth() ? content->heightForWidth(wanted.width()) : wanted.height();
        return {wanted.width(), height};
    }

    std::function<int()> m_room;
};

} // namespace

Sheet::Sheet(QWidget* parent)
    : QDialog(parent)
    , m_body(new SheetBody([this] { return contentRoom(); }, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Ties the dialog to the layout's size hint, so an updateGeometry() in the body is enough to
    // resize the whole sheet.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_body);
    if (parent) {
        m_window = parent->window();
        // The window's resizes and moves are heard in eventFilter(); without a parent there is no
        // window, and the sheet is neither limited nor moved.
        m_window->installEventFilter(this);
    }
}

void Sheet::setParts(QWidget* content, QWidget* footer)
{
    // The old footer goes first, so `footer` must not be the widget already shown. The pointer is
    // guarded: a footer deleted elsewhere reads as null, and deleting null does nothing.
    delete m_footer.data();
    m_footer = footer;
    static_cast<SheetBody*>(m_body)->take(content);
    if (footer)
        layout()->addWidget(footer);
}

void Sheet::clearParts()
{
    delete m_footer.data();
    // takeWidget() hands the content's ownership back, which is why it is deleted here.
    delete m_body->takeWidget();
}

int Sheet::contentRoom() const
{
    if (!m_window)
        return std::numeric_limits<int>::max();
    // Before the sheet is shown its frame isn't known and counts as 0. Example: a window 600 high,
    // a frame of 30 and a footer of 50 leave 600 - 32 - 30 - 50 = 488.
    const int frame = isVisible() ? frameGeometry().height() - height() : 0;
    int footer = 0;
    if (m_footer) {
        const QSize hint = m_footer->sizeHint();
        footer = m_footer->hasHeightForWidth() ? m_footer->heightForWidth(hint.width()) : hint.height();
    }
    return m_window->height() - 2 * windowMargin - frame - footer;
}

void Sheet::keepInsideWindow()
{
    if (!m_window || !isVisible() || !m_window->isVisible())
        return;
    const QRect inside(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
    QRect sheet = frameGeometry();
    const QRect wanted = inside.adjusted(windowMargin, windowMargin, -windowMargin, -windowMargin);
    // Bottom before top, and right before left: when the sheet is larger than the window, the
    // later correction wins and its top left corner stays in view.
    if (sheet.bottom() > wanted.bottom())
        sheet.moveBottom(wanted.bottom());
    if (sheet.top() < wanted.top())
        sheet.moveTop(wanted.top());
    if (sheet.right() > wanted.right())
        sheet.moveRight(wanted.right());
    if (sheet.left() < wanted.left())
        sheet.moveLeft(wanted.left());
    if (sheet.topLeft() != frameGeometry().topLeft())
        move(sheet.topLeft());
}

void Sheet::focusFirstField()
{
    const QWidget* content = m_body->widget();
    const QWidget* focused = focusWidget();
    if (!content || (focused && content->isAncestorOf(focused)))
        return;
    if (QWidget* first = firstTabStopIn(*content))
        first->setFocus(Qt::OtherFocusReason);
}

bool Sheet::event(QEvent* event)
{
    // The base class handles the event first, so the focus and the position are settled on top of
    // what QDialog does itself.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::Show)
        focusFirstField();
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
        keepInsideWindow();
    return handled;
}

bool Sheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        // The new size comes with a later layout pass, whose resize event calls keepInsideWindow()
        // again; the direct call below covers a window that only moved.
        m_body->updateGeometry();
        keepInsideWindow();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velvorn
