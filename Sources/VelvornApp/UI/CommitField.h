#pragma once

#include <QLineEdit>

namespace velvorn {

// The one text field whose text reaches a device or a stored value. It asks for a commit only
// when the user means it: on Return, and when the user hands the focus to another control of
// the window (Tab, Backtab, a click). A menu's list or another window takes the keyboard only
// for a while, and a page that closes or a part that is rebuilt takes the focus without the
// user handing it on: the text then stays in the field and nothing is asked.
class CommitField final : public QLineEdit {
    Q_OBJECT

public:
    explicit CommitField(QWidget* parent = nullptr);

signals:
    // Return, or the focus handed on.
    void commitRequested();
    // The focus handed on to another control of the window (also followed by commitRequested).
    void handedOn();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace velvorn
