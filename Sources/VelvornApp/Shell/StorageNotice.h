#pragma once

#include "Text/Message.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QToolButton;

namespace velvorn {

class Ablagehinweise;
class Localization;

// The notices about what is stored (that the settings cannot be kept, which simulators could
// not be restored), on one line in the menu bar beside the language menu: the bar has that
// room anyway, so the notice covers no control of a page and moves none. The line shows as
// much as its room allows; a press on it shows the whole text, to read and copy.
// "Schließen" puts the notices shown away: one comes back only after it went and is to be
// said again, in whatever language. The line goes by itself once there is nothing to say,
// and it follows the window's language.
class StorageNotice final : public QWidget {
    Q_OBJECT

public:
    StorageNotice(const Localization& localization, const Ablagehinweise& hinweise, QWidget* parent = nullptr);

    // The whole text of the notices shown, one paragraph each; empty when there are none.
    QString text() const { return m_text; }
    // The line: shows the text as far as it fits and opens the whole text.
    QToolButton* line() const { return m_line; }
    QToolButton* closeButton() const { return m_close; }
    // The whole text while it is open, else none.
    QLabel* wholeText() const;

    // The widest the notice may be: the room the menu bar has beside its menus.
    void setRoom(int width);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void refresh();
    void fitLine();
    void showWholeText();

    const Localization& m_localization;
    // Gone with the application state, when that ends before the window.
    QPointer<const Ablagehinweise> m_hinweise;
    QToolButton* m_line;
    QToolButton* m_close;
    QWidget* m_popup = nullptr;
    QLabel* m_popupLabel = nullptr;
    QString m_text;
    std::vector<Message> m_shown;
    std::vector<Message> m_putAway;
    int m_room = 0;
};

} // namespace velvorn
