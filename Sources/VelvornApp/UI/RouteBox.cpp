#include "UI/RouteBox.h"

#include "UI/ArrowKey.h"
#include "UI/PopupPlacement.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace velvorn {

namespace {

constexpr Qt::KeyboardModifiers commandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool movesThroughEntries(int key)
{
    return isArrowKey(key) || key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home
        || key == Qt::Key_End;
}

// Alt with an arrow up or down is the usual way to open a list box.
bool opensTheList(const QKeyEvent& event)
{
    if (event.modifiers() & commandModifiers)
        return event.modifiers() == Qt::AltModifier && (event.key() == Qt::Key_Up || event.key() == Qt::Key_Down);
    return movesThroughEntries(event.key());
}

// Type-ahead: left to the closed box, it would choose the entry at once. Space opens the
// list as ever.
bool typesAhead(const QKeyEvent& event)
{
    if (event.modifiers() & commandModifiers)
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
}

class RouteBoxGuard final : public QObject {
public:
    explicit RouteBoxGuard(QComboBox& box)
        : QObject(&box)
        , m_box(box)
        , m_view(*box.view())
        , m_viewport(*m_view.viewport())
    {
        // The list is made here, so that its opening and its choosing pass by the guard too.
        box.installEventFilter(this);
        m_view.installEventFilter(this);
        m_viewport.installEventFilter(this);
        connect(&box, &QComboBox::currentIndexChanged, this, &RouteBoxGuard::follow);
        // A list of more entries than the window has room for stays inside it and scrolls.
        if (QWidget* list = m_view.parentWidget())
            keepListInsideWindow(*list);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_delivering)
            return false;
        if (watched == &m_box)
            return guardClosedBox(*event);
        if (watched == &m_view && event->type() == QEvent::Show) {
            listOpened();
            return false;
        }
        // The open list takes Return as it is about to become a shortcut, before it is a key.
        if (watched == &m_view && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return chooses(m_view.currentIndex().row(), watched, *event);
        }
        if (watched == &m_viewport && event->type() == QEvent::MouseButtonRelease)
            return chooses(m_view.indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row(), watched, *event);
        return false;
    }

private:
    bool guardClosedBox(QEvent& event)
    {
        const bool wheel = event.type() == QEvent::Wheel;
        if ((!wheel && event.type() != QEvent::KeyPress) || m_box.isEditable() || m_view.isVisible())
            return false;
        if (wheel) {
            // Untaken, the turn goes on to the scroll area around the box.
            event.ignore();
            return true;
        }
        auto& key = static_cast<QKeyEvent&>(event);
        const bool typed = typesAhead(key);
        if (!typed && !opensTheList(key)) {
            // With Ctrl, Alt or Meta the box's type-ahead would choose at once: the key goes
            // on to the window around it (a mnemonic, a shortcut) and never reaches the box.
            if (!(key.modifiers() & commandModifiers))
                return false;
            key.ignore();
            return true;
        }
        key.accept();
        // A new opening starts a new search, whatever was typed before; the list then opens
        // on the current entry.
        if (typed)
            m_view.keyboardSearch(QString());
        m_box.showPopup();
        if (typed && m_view.isVisible())
            m_view.keyboardSearch(key.text());
        return true;
    }

    void listOpened()
    {
        // The box has put the mark on the current entry; from now on only the user moves it.
        m_markMoved = false;
        disconnect(m_markWatch);
        m_markWatch = connect(m_view.selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
            if (!m_placingMark)
                m_markMoved = true;
        });
    }

    // The value changed while the list is open: the mark goes with it unless the user moved it.
    void follow(int index)
    {
        if (!m_view.isVisible() || m_markMoved || index < 0)
            return;
        m_placingMark = true;
        m_view.setCurrentIndex(m_box.model()->index(index, m_box.modelColumn(), m_box.rootModelIndex()));
        m_placingMark = false;
    }

    // Choosing the current entry closes the list and sends nothing.
    bool chooses(int row, QObject* watched, QEvent& event)
    {
        if (row < 0 || row != m_box.currentIndex() || m_box.isEditable())
            return false;
        const QSignalBlocker silent(m_box);
        m_delivering = true;
        QCoreApplication::sendEvent(watched, &event);
        m_delivering = false;
        return true;
    }

    QComboBox& m_box;
    QAbstractItemView& m_view;
    QWidget& m_viewport;
    QMetaObject::Connection m_markWatch;
    bool m_markMoved = false;
    bool m_placingMark = false;
    bool m_delivering = false;
};

} // namespace

void chooseOnlyOnPurpose(QComboBox& box)
{
    new RouteBoxGuard(box);
}

} // namespace velvorn
