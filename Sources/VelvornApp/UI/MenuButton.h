#pragma once

#include <QAbstractButton>
#include <QColor>

#include "UI/RouteList.h"

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;

namespace velvorn {

// A button that opens a route list filled afresh on each press, so that a long list costs
// nothing until it is opened and always shows the present state. The button keeps one list
// for all its openings: an opening leaves nothing behind. Its face is whatever the owner puts
// into face(), on a rounded fill with the border outline. An arrow key opens the list too (it
// never moves the focus on). The owner tells the button the value chosen now; the open list
// follows it.
class MenuButton final : public QAbstractButton {
    Q_OBJECT

public:
    using Filler = std::function<void(RouteList& list)>;

    MenuButton(QColor fill, qreal cornerRadius, QWidget* parent = nullptr);

    QHBoxLayout* face() const { return m_face; }
    void setFill(const QColor& fill);
    QColor fill() const { return m_fill; }
    void setFiller(Filler filler) { m_filler = std::move(filler); }
    // The value chosen now, ticked in the list.
    void setCurrent(std::optional<RouteList::Value> value);

    // A list with the entries a press would show now; the caller owns it.
    std::unique_ptr<RouteList> makeMenu();
    // The list opened by the last press while it is open, else none.
    RouteList* openMenu() const { return m_open; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void popUp();

    QColor m_fill;
    qreal m_radius;
    QHBoxLayout* m_face;
    Filler m_filler;
    std::optional<RouteList::Value> m_current;
    RouteList* m_menu = nullptr;
    RouteList* m_open = nullptr;
};

} // namespace velvorn
