#pragma once

#include <QSlider>

namespace velvorn {

// A slider that tells apart a value still moving from a finished edit. `moved` follows
// every new value; `editFinished` comes once per finished change, whichever way it was
// made: after the mouse lets go (a drag, a press on the track held for several page
// steps, a middle-button jump), after the key is let go (held keys repeat), or at once
// for a change nothing holds (a wheel step). A change that ends where it began finishes
// nothing. A press whose release never comes here (the slider is hidden or disabled while
// pressed, or the release went to another window) ends when that is noticed, so the change
// it made and every later one is still reported.
class EditSlider final : public QSlider {
    Q_OBJECT

public:
    explicit EditSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    void moved(int value);
    void editFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool held() const { return m_mouseHeld || m_keyHeld || m_handleHeld; }
    // Notes where an edit begins when none is running.
    void begin();
    // Ends the edit once nothing holds it any more.
    void finish();
    // Ends a held press as its release would, when the release will not come here.
    void dropPress();
    // The same when the mouse buttons are up already although no release came.
    void dropLostPress();

    bool m_mouseHeld = false;
    bool m_keyHeld = false;
    bool m_handleHeld = false;
    int m_startValue = 0;
};

} // namespace velvorn
