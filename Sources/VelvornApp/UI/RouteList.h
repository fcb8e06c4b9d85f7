#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QActionGroup;

namespace velvorn {

class RouteListView;

// A list of single choices that reach a device: a route, a source, a kind. Each entry stands
// for a value; only the current one carries the tick, no other shows a box, and choosing the
// current entry sends nothing. It opens below its anchor (its parent), at least as wide, on
// the current entry, inside the window: where the window has less room than entries, the
// list scrolls. Only Return or a click on an entry chooses; a typed text marks the entry it
// begins. Open, it follows the value it chooses: setCurrent() moves the tick, and the mark
// with it as long as the user has not moved the mark since the list opened.
class RouteList final : public QWidget {
    Q_OBJECT

public:
    using Value = std::int64_t;

    explicit RouteList(QWidget* anchor = nullptr);

    // Empties the list for a new filling; `current` is the value chosen now.
    void refill(std::optional<Value> current);
    // An entry shown literally; `choose` runs when it is chosen while it is not the current one.
    QAction* addEntry(const QString& text, Value value, std::function<void()> choose);
    QAction* addSeparator();
    // Removes every entry; those the list made go with it.
    void clear();

    void setCurrent(std::optional<Value> value);
    std::optional<Value> current() const { return m_current; }
    // The entry that carries the tick, or none.
    QAction* currentEntry() const;

    // The marked entry, which Return chooses, or none.
    QAction* activeAction() const;
    void setActiveAction(QAction* entry);
    // Where the entry's row stands in the list, as it is scrolled now.
    QRect actionGeometry(const QAction* entry) const;

    // Opens the list below its anchor.
    void popUp();

    QSize sizeHint() const override;

signals:
    void closed();

protected:
    void actionEvent(QActionEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QMargins frameMargins() const;
    void tickCurrent();
    void placeMark(QAction* entry);
    void markByUser(QAction* entry);
    void choose(QAction* entry);
    // The choosable entry `steps` away from the mark (backwards when negative), stopping at
    // the first or last; the first or last where nothing is marked.
    QAction* entryFromMark(int steps) const;
    void search(const QString& typed);

    RouteListView* m_view;
    QActionGroup* m_entries;
    std::optional<Value> m_current;
    bool m_markMoved = false;
    QString m_searched;
    QElapsedTimer m_lastTyped;
};

} // namespace velvorn
