#include "UI/FocusRing.h"

#include "UI/Contrast.h"
#include "UI/Theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace velvorn {

namespace {

constexpr char surfaceProperty[] = "velvornFocusSurface";
constexpr char drawnByControlProperty[] = "velvornFocusRingDrawnByControl";

// On a filled control the ring stands a little inside the edge, with the fill on both
// sides of it: at the edge, a dark ring would only make the control look smaller.
constexpr qreal insetOnFill = 3;

QColor surfaceOf(const QWidget& widget)
{
    return widget.property(surfaceProperty).value<QColor>();
}

// Drawn over the focused control, as its topmost child, taking no input. Colour and place
// are taken from the control at each paint: a button may change its fill while focused.
class RingOverlay final : public QWidget {
public:
    explicit RingOverlay(QWidget& target)
        : QWidget(&target)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(target.rect());
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FocusRing::paint(painter, rect(), *parentWidget());
    }
};

// The control the user sees as focused: the field inside a spin box or an editable combo
// box hands its focus on to the box around it. (A dialog's button row hands its own focus
// to a button, which is no reason to ring the row.)
QWidget* focusedControl(QWidget* widget)
{
    while (widget && !widget->isWindow() && widget->parentWidget()
           && widget->parentWidget()->focusProxy() == widget
           && (qobject_cast<QAbstractSpinBox*>(widget->parentWidget())
               || qobject_cast<QComboBox*>(widget->parentWidget())))
        widget = widget->parentWidget();
    return widget;
}

bool isModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

} // namespace

FocusRing::FocusRing(QApplication& application)
    : QObject(&application)
{
    setObjectName(QStringLiteral("velvornFocusRing"));
    application.installEventFilter(this);
    connect(&application, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    follow(QApplication::focusWidget());
}

void FocusRing::install(QApplication& application)
{
    if (!application.findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly))
        new FocusRing(application);
}

void FocusRing::setSurface(QWidget& widget, const QColor& surface)
{
    if (surfaceOf(widget) == surface)
        return;
    widget.setProperty(surfaceProperty, surface);
    widget.update();
}

QColor FocusRing::colorFor(const QWidget& widget)
{
    const QColor surface = surfaceOf(widget);
    if (!surface.isValid() || contrastRatio(Theme::accent(), surface) >= minimumOutlineContrast)
        return Theme::accent();
    const QColor dark(0, 0, 0);
    return contrastRatio(dark, surface) >= contrastRatio(Theme::textPrimary(), surface) ? dark : Theme::textPrimary();
}

void FocusRing::setDrawnByControl(QWidget& widget)
{
    widget.setProperty(drawnByControlProperty, true);
}

void FocusRing::paint(QPainter& painter, const QRectF& area, const QWidget& like)
{
    const qreal fillInset = surfaceOf(like).isValid() ? insetOnFill : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = fillInset + width / 2;
    const QRectF edge = area.adjusted(inset, inset, -inset, -inset);
    const qreal radius = std::min({Theme::cornerRadius - fillInset, edge.width() / 2, edge.height() / 2});
    painter.setPen(QPen(colorFor(like), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(edge, radius, radius);
    painter.restore();
}

QWidget* FocusRing::current()
{
    auto* ring = qApp ? qApp->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return ring ? ring->m_ring.data() : nullptr;
}

void FocusRing::follow(QWidget* focused)
{
    QWidget* target = focusedControl(focused);
    if (target
        && (target->isWindow() || target->window()->windowType() == Qt::Popup
            || target->property(drawnByControlProperty).toBool()))
        target = nullptr;
    if (target != m_target) {
        delete m_ring.data();
        m_target = target;
    }
    showRing(m_keyboard);
}

void FocusRing::showRing(bool shown)
{
    shown = shown && m_target;
    if (shown == bool(m_ring))
        return;
    if (shown)
        m_ring = new RingOverlay(*m_target);
    else
        delete m_ring.data();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        m_keyboard = false;
        showRing(false);
        break;
    case QEvent::KeyPress:
        // A key that moves the focus shows the ring where it lands; typing shows none. Keys
        // in an open menu or list move no focus in the window: the control it gives the focus
        // back to shows the ring as it did before.
        if (!isModifier(static_cast<QKeyEvent*>(event)->key()) && !QApplication::activePopupWidget())
            m_keyboard = true;
        break;
    case QEvent::FocusOut:
        // A click that rebuilds a part hides the focused control: that is no move of the
        // keyboard's, whatever reason the focus then comes with.
        if (const auto* widget = qobject_cast<const QWidget*>(watched))
            m_handedOn = !widget->isVisible();
        break;
    case QEvent::FocusIn:
        // A dialog being shown tells its future focus widget of a Tab-like focus that is
        // none; only the widget that has the focus counts.
        if (watched != QApplication::focusWidget())
            break;
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            if (!m_handedOn)
                m_keyboard = true;
            break;
        case Qt::MouseFocusReason:
            m_keyboard = false;
            break;
        default:
            break;
        }
        m_handedOn = false;
        break;
    case QEvent::Resize:
        if (watched == m_target && m_ring)
            m_ring->setGeometry(m_target->rect());
        break;
    case QEvent::ChildAdded:
        // A part the control adds later would cover the ring.
        if (watched == m_target && m_ring && static_cast<QChildEvent*>(event)->child() != m_ring)
            m_ring->raise();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velvorn
