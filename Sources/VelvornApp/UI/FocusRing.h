#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QApplication;
class QPainter;
class QRectF;
class QWidget;

namespace velvorn {

// The keyboard focus made visible on every control alike, whatever paints it (the look's
// own buttons, tabs and sidebar rows paint themselves and style sheets take Fusion's
// frame away): a ring in the accent colour along the inside of the focused control's
// edge, drawn over it by a widget of its own. Popups (menus, a combo box's list) mark their
// current entry themselves and get none.
//
// The ring shows where the keyboard is: it appears when the keyboard moves the focus (Tab,
// a shortcut, or a key whose action hands the focus on) and goes at a mouse click; a focus
// that a click gave shows none. When a dialog gives the focus back, the ring comes back with
// it as the last key or click left it; keys in a menu or an open list move no focus in the
// window, so the control a menu gives the focus back to shows the ring as it did before.
class FocusRing final : public QObject {
    Q_OBJECT

public:
    static constexpr qreal width = 2;
    // The band along a control's edge that the ring takes, with a pixel to spare: what a
    // control shows inside (text, symbols, a check box) keeps this far from its edge.
    static constexpr int room = 3;

    // The one ring of `application`; installing it again changes nothing.
    static void install(QApplication& application);

    // Tells the ring what `widget` fills its edge with where that is not the dark
    // background around it (a filled button, say): the ring then stands a little inside
    // the edge, in a colour that stands out from the fill. An invalid colour: no fill.
    static void setSurface(QWidget& widget, const QColor& surface);
    // The colour of the ring around `widget`.
    static QColor colorFor(const QWidget& widget);

    // For a control that paints parts of its own as controls (a list's rows with their
    // buttons): it gets no ring of its own and draws one with paint() round the part the
    // keyboard is on.
    static void setDrawnByControl(QWidget& widget);
    // The ring along the inside of `area`, as it stands round `like`.
    static void paint(QPainter& painter, const QRectF& area, const QWidget& like);

    // The ring's widget, or none while no control shows the keyboard focus.
    static QWidget* current();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QApplication& application);
    void follow(QWidget* focused);
    void showRing(bool shown);

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_ring;
    // Whether the keyboard acted last, rather than the mouse.
    bool m_keyboard = false;
    // The focused control was hidden, and Qt hands the focus on as if by Tab.
    bool m_handedOn = false;
};

} // namespace velvorn
