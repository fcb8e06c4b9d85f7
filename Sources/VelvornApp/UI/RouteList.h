#pragma once

#include <QMenu>

#include <cstdint>
#include <functional>
#include <optional>

class QActionGroup;

namespace velvorn {

// A list of single choices that reach a device: a route, a source, a kind. Each entry stands
// for a value; only the current one carries the tick, no other shows a box, and choosing the
// current entry sends nothing. It opens below its anchor (its parent), at least as wide, on
// the current entry, inside the window where it fits. Open, it follows the value it chooses:
// setCurrent() moves the tick, and the mark with it as long as the user has not moved the
// mark since the list opened.
class RouteList final : public QMenu {
    Q_OBJECT

public:
    using Value = std::int64_t;

    explicit RouteList(QWidget* anchor = nullptr);

    // Empties the list for a new filling; `current` is the value chosen now.
    void refill(std::optional<Value> current);
    // An entry shown literally; `choose` runs when it is chosen while it is not the current one.
    QAction* addEntry(const QString& text, Value value, std::function<void()> choose);

    void setCurrent(std::optional<Value> value);
    std::optional<Value> current() const { return m_current; }
    // The entry that carries the tick, or none.
    QAction* currentEntry() const;

    // Opens the list below its anchor.
    void popUp();

private:
    void tickCurrent();
    void placeMark(QAction* entry);

    QActionGroup* m_entries;
    std::optional<Value> m_current;
    bool m_markMoved = false;
    bool m_placingMark = false;
};

} // namespace velvorn
