/*
 * Tracks what holds the slider: the mouse, a key or the handle. begin() notes the value while
 * nothing holds it, each release clears its flag and calls finish(), and finish() reports the edit
 * once nothing is held and the value differs. A change that nothing holds is reported directly
 * from valueChanged.
 */
#include "UI/EditSlider.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace velvorn {

EditSlider::EditSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
    connect(this, &QSlider::valueChanged, this, [this](int value) {
        emit moved(value);
        if (!held())
            emit editFinished();
    });
    // The handle can also be held down without this widget's own events (accessibility).
    connect(this, &QSlider::sliderPressed, this, [this] {
        // Has to come before the flag is set, as begin() notes the start value only while nothing
        // is held.
        begin();
        m_handleHeld = true;
    });
    connect(this, &QSlider::sliderReleased, this, [this] {
        m_handleHeld = false;
        finish();
    });
}

void EditSlider::begin()
{
    if (!held())
        m_startValue = value();
}

void EditSlider::finish()
{
    // A drag from 10 to 30 reports once on release; one that returns to 10 reports nothing. Moving
    // the start value on keeps a second call from reporting the same edit again.
    if (!held() && value() != m_startValue) {
        m_startValue = value();
        emit editFinished();
    }
}

void EditSlider::dropPress()
{
    if (!m_mouseHeld)
        return;
    // The slider's own press ends too: its page-step repeat stops and the handle is let go.
    const QPointF centre = rect().center();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QSlider::mouseReleaseEvent(&release);
    m_mouseHeld = false;
    finish();
}

void EditSlider::dropLostPress()
{
    if (m_mouseHeld && QGuiApplication::mouseButtons() == Qt::NoButton)
        dropPress();
}

void EditSlider::mousePressEvent(QMouseEvent* event)
{
    // A second press with no release between: the first one's release went elsewhere.
    if (event->buttons() == event->button())
        dropPress();
    begin();
    m_mouseHeld = true;
    QSlider::mousePressEvent(event);
}

void EditSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // This may emit sliderReleased, whose finish() does nothing while m_mouseHeld is still set;
    // the call below then reports the edit.
    QSlider::mouseReleaseEvent(event);
    if (event->buttons() == Qt::NoButton && m_mouseHeld) {
        m_mouseHeld = false;
        finish();
    }
}

void EditSlider::keyPressEvent(QKeyEvent* event)
{
    dropLostPress();
    begin();
    m_keyHeld = true;
    QSlider::keyPressEvent(event);
}

void EditSlider::keyReleaseEvent(QKeyEvent* event)
{
    QSlider::keyReleaseEvent(event);
    // A held key can send releases between its repeats; only the real one ends the edit.
    if (!event->isAutoRepeat() && m_keyHeld) {
        m_keyHeld = false;
        finish();
    }
}

void EditSlider::focusOutEvent(QFocusEvent* event)
{
    QSlider::focusOutEvent(event);
    // The key's release goes elsewhere now.
    if (m_keyHeld) {
        m_keyHeld = false;
        finish();
    }
}

void EditSlider::wheelEvent(QWheelEvent* event)
{
    dropLostPress();
    QSlider::wheelEvent(event);
}

void EditSlider::hideEvent(QHideEvent* event)
{
    QSlider::hideEvent(event);
    dropPress();
}

void EditSlider::changeEvent(QEvent* event)
{
    QSlider::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        dropPress();
}

} // namespace velvorn
