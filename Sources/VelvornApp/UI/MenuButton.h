#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <memory>

class QHBoxLayout;
class QMenu;

namespace velvorn {

// A button that opens a menu filled afresh on each press, so that a long menu costs nothing
// until it is opened and always shows the present state. The button keeps one menu for all
// its openings: an opening leaves nothing behind. Its face is whatever the owner puts into
// face(), on a rounded fill with the border outline. An arrow key opens the menu too (it
// never moves the focus on), the open menu starts on its ticked entry, so that the keyboard
// goes on from what is chosen now, and it stays inside the window.
class MenuButton final : public QAbstractButton {
    Q_OBJECT

public:
    using Filler = std::function<void(QMenu& menu)>;

    MenuButton(QColor fill, qreal cornerRadius, QWidget* parent = nullptr);

    QHBoxLayout* face() const { return m_face; }
    void setFill(const QColor& fill);
    QColor fill() const { return m_fill; }
    void setFiller(Filler filler) { m_filler = std::move(filler); }

    // A menu with the entries a press would show now; the caller owns it.
    std::unique_ptr<QMenu> makeMenu();
    // The menu opened by the last press while it is open, else none.
    QMenu* openMenu() const { return m_open; }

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
    QMenu* m_menu = nullptr;
    QMenu* m_open = nullptr;
};

} // namespace velvorn
