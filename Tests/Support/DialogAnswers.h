#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace velvorn::test {

// Answers the first visible dialog of type Dialog once it is open, however late it comes:
// also one that runs its own event loop (exec()).
template <typename Dialog>
void answerWhenOpen(std::function<void(Dialog&)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer)] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
                poll->stop();
                poll->deleteLater();
                answer(*dialog);
                return;
            }
        }
    });
    poll->start();
}

// While it lives, answers every visible dialog of type Dialog it finds open, and counts them.
template <typename Dialog>
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::function<void(Dialog&)> answer)
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this, answer = std::move(answer)] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
                    ++m_answered;
                    answer(*dialog);
                    return;
                }
            }
        });
        m_poll.start();
    }

    int answered() const { return m_answered; }

private:
    QTimer m_poll;
    int m_answered = 0;
};

// Presses `key` in the open `dialog` as the keyboard does: on the widget that has the
// focus in it (the button a user would press with Return, say).
inline void pressKeyIn(QWidget& dialog, Qt::Key key)
{
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != dialog.window())
        target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
}

} // namespace velvorn::test
