#include "UI/RouteBox.h"

#include "UI/ArrowKey.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

namespace velvorn {

namespace {

bool movesThroughEntries(int key)
{
    return isArrowKey(key) || key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home
        || key == Qt::Key_End;
}

// Type-ahead: left to the closed box, it would choose the entry at once. Space opens the
// list as ever.
bool typesAhead(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
}

class ClosedBoxGuard final : public QObject {
public:
    explicit ClosedBoxGuard(QComboBox& box)
        : QObject(&box)
        , m_box(box)
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Asked for the first time, the box makes its list, which sends it events of its own.
        const bool wheel = event->type() == QEvent::Wheel;
        if (watched != &m_box || (!wheel && event->type() != QEvent::KeyPress) || m_box.isEditable()
            || m_box.view()->isVisible())
            return false;
        if (wheel) {
            // Untaken, the turn goes on to the scroll area around the box.
            event->ignore();
            return true;
        }
        auto& key = static_cast<QKeyEvent&>(*event);
        const bool typed = typesAhead(key);
        if (!typed && !movesThroughEntries(key.key()))
            return false;
        key.accept();
        // A new opening starts a new search, whatever was typed before; the list then opens
        // on the current entry.
        if (typed)
            m_box.view()->keyboardSearch(QString());
        m_box.showPopup();
        if (typed && m_box.view()->isVisible())
            m_box.view()->keyboardSearch(key.text());
        return true;
    }

private:
    QComboBox& m_box;
};

} // namespace

void chooseOnlyOnPurpose(QComboBox& box)
{
    new ClosedBoxGuard(box);
}

} // namespace velvorn
