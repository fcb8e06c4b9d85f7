#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QApplication;
class QWidget;

namespace velvorn {

// The keyboard focus made visible on every control alike, whatever paints it (the look's
// own buttons, tabs and sidebar rows paint themselves and style sheets take Fusion's
// frame away): a ring in the accent colour along the inside of the focused control's
// edge, drawn over it by a widget of its own while the control has the focus. Popups
// (menus, a combo box's list) mark their current entry themselves and get none.
class FocusRing final : public QObject {
    Q_OBJECT

public:
    static constexpr qreal width = 2;

    // The one ring of `application`; installing it again changes nothing.
    static void install(QApplication& application);

    // Tells the ring what `widget` fills its edge with where that is not the dark
    // background around it (a filled button, say): the ring then stands a little inside
    // the edge, in a colour that stands out from the fill.
    static void setSurface(QWidget& widget, const QColor& surface);
    // The colour of the ring around `widget`.
    static QColor colorFor(const QWidget& widget);

    // The ring's widget, or none while no control has the focus.
    static QWidget* current();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QApplication& application);
    void follow(QWidget* focused);

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_ring;
};

} // namespace velvorn
