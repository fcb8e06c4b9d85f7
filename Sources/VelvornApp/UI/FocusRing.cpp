#include "UI/FocusRing.h"

#include "UI/Contrast.h"
#include "UI/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace velvorn {

namespace {

constexpr char surfaceProperty[] = "velvornFocusSurface";

// Drawn over the focused control, as its topmost child, taking no input.
class RingOverlay final : public QWidget {
public:
    RingOverlay(QWidget& target, QColor color, qreal inset)
        : QWidget(&target)
        , m_color(std::move(color))
        , m_inset(inset)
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
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal inset = m_inset + FocusRing::width / 2;
        const QRectF edge = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        const qreal radius = std::min({Theme::cornerRadius - m_inset, edge.width() / 2, edge.height() / 2});
        painter.setPen(QPen(m_color, FocusRing::width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(edge, radius, radius);
    }

private:
    QColor m_color;
    qreal m_inset;
};

// On a filled control the ring stands a little inside the edge, with the fill on both
// sides of it: at the edge, a dark ring would only make the control look smaller.
constexpr qreal insetOnFill = 3;

// The control the user sees as focused: a field inside a spin box or an editable combo box
// hands its focus on to the box around it.
QWidget* focusedControl(QWidget* widget)
{
    while (widget && widget->parentWidget() && widget->parentWidget()->focusProxy() == widget
           && !widget->isWindow())
        widget = widget->parentWidget();
    return widget;
}

} // namespace

FocusRing::FocusRing(QApplication& application)
    : QObject(&application)
{
    setObjectName(QStringLiteral("velvornFocusRing"));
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
    widget.setProperty(surfaceProperty, surface);
}

QColor FocusRing::colorFor(const QWidget& widget)
{
    const QColor surface = widget.property(surfaceProperty).value<QColor>();
    if (!surface.isValid() || contrastRatio(Theme::accent(), surface) >= minimumOutlineContrast)
        return Theme::accent();
    const QColor dark(0, 0, 0);
    return contrastRatio(dark, surface) >= contrastRatio(Theme::textPrimary(), surface) ? dark : Theme::textPrimary();
}

QWidget* FocusRing::current()
{
    auto* ring = qApp ? qApp->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return ring ? ring->m_ring.data() : nullptr;
}

void FocusRing::follow(QWidget* focused)
{
    QWidget* target = focusedControl(focused);
    if (target && (target->isWindow() || target->window()->windowType() == Qt::Popup))
        target = nullptr;
    if (target == m_target && (m_ring || !target))
        return;
    if (m_target)
        m_target->removeEventFilter(this);
    delete m_ring.data();
    m_target = target;
    if (!target)
        return;
    const bool filled = target->property(surfaceProperty).value<QColor>().isValid();
    m_ring = new RingOverlay(*target, colorFor(*target), filled ? insetOnFill : 0);
    target->installEventFilter(this);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target && m_ring) {
        switch (event->type()) {
        case QEvent::Resize:
            m_ring->setGeometry(m_target->rect());
            break;
        case QEvent::ChildAdded:
            // A part the control adds later would cover the ring.
            if (static_cast<QChildEvent*>(event)->child() != m_ring)
                m_ring->raise();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velvorn
