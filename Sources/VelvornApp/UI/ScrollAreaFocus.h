#pragma once

#include <QObject>
#include <QPointer>

class QApplication;
class QScrollArea;
class QWidget;

namespace velvorn {

// A scroll area is no Tab stop of its own where Tab reaches controls inside it: they take
// the focus, and a click on something inside that takes none leaves the focus where it
// was. (A focused area would only show a ring round a whole page.) Where nothing inside
// can take the focus, the area stays a Tab stop, so the keyboard can scroll it.
class ScrollAreaFocus final : public QObject {
    Q_OBJECT

public:
    // The one watcher of `application`; installing it again changes nothing.
    static void install(QApplication& application);

    // Whether Tab reaches a control inside `area`.
    static bool holdsControls(const QScrollArea& area);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScrollAreaFocus(QApplication& application);
    // Gives the focus `area` just took to where it belongs.
    void passOn(QScrollArea& area, Qt::FocusReason reason);

    // The focused widget; while a focus change is under way, the one it leaves.
    QPointer<QWidget> m_current;
};

} // namespace velvorn
