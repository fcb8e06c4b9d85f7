#pragma once

#include "Concurrency/LifetimeGuard.h"
#include "Models/TallyState.h"
#include "Text/Message.h"
#include "UI/PanelBackground.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;

namespace velvorn {

class CommitField;
class Localization;
class TallyMarks;

// Told when the refusals of a row's fields changed: with the refusal that is over because the
// user typed the switcher's name back, or with none after any other answer of the switcher.
using RefusalsChanged = std::function<void(const std::optional<Message>& over)>;

// A text field that follows a name of the switcher: it takes the name when the row is
// built and whenever the switcher reports a different one (an edit in progress is then
// replaced), and asks for a commit only when its text differs from the name last received.
// When the switcher refused the text sent, the refusal stands until the user types the
// switcher's name back.
class FollowedName {
public:
    FollowedName(CommitField* field, std::function<void(const QString&)> commit, RefusalsChanged refusalsChanged);
    // Stops listening first: the field may still report a loss of focus while it goes.
    ~FollowedName();
    FollowedName(const FollowedName&) = delete;
    FollowedName& operator=(const FollowedName&) = delete;

    void follow(const QString& name);
    // What the switcher said to a text sent: its refusal, or none when it took it.
    void answered(std::optional<Message> refusal);
    // The switcher's refusal of the text the field still holds, if any.
    const std::optional<Message>& refusal() const { return m_refusal; }
    CommitField* field() const { return m_field; }

private:
    void commit();
    // Ends the refusal when `text` is the switcher's name again; tells whether it did.
    bool withdrawIfTypedBack(const QString& text);

    CommitField* m_field;
    std::function<void(const QString&)> m_commit;
    RefusalsChanged m_refusalsChanged;
    std::optional<QString> m_received;
    std::optional<Message> m_refusal;
    QMetaObject::Connection m_commitRequests;
    QMetaObject::Connection m_edits;
};

// One row of the labels tabs: number, type, long and short name fields and, for inputs,
// the tally badges.
class LabelRow final : public PanelBackground {
    Q_OBJECT

public:
    // Sends a name and answers, once the switcher has, with the session's error text.
    using Sender = std::function<QCoro::Task<std::optional<Message>>(const QString&)>;

    struct Setup {
        std::int64_t id = 0;
        std::function<QString()> typeText; // in the current language
        std::optional<bool> signal; // none: no signal light (aux outputs)
        bool withTally = false;
        Sender commitLong;
        Sender commitShort;
        RefusalsChanged refusalsChanged;
    };

    LabelRow(Setup setup, const Localization& localization, QWidget* parent = nullptr);

    std::int64_t id() const { return m_id; }
    void showNames(const QString& longName, const QString& shortName);
    void setSignal(bool present);
    void setTally(const std::optional<TallyState>& state);

    // A refusal that one of the row's fields still stands under, if any.
    std::optional<Message> standingRefusal() const;

    CommitField* longField() const { return m_long.field(); }
    CommitField* shortField() const { return m_short.field(); }
    QWidget* signalLight() const { return m_signal; }
    TallyMarks* tallyMarks() const { return m_tally; }

private:
    QCoro::Task<void> send(FollowedName* name, Sender sender, QString text);

    std::int64_t m_id;
    QWidget* m_signal = nullptr;
    TallyMarks* m_tally = nullptr;
    FollowedName m_long;
    FollowedName m_short;
    LifetimeGuard m_lifetime; // last: expires first
};

// The column titles over the label rows: "ID", "Typ", "Long Name", "Short Name", and
// room for the tally badges when the rows have them.
QWidget* labelColumnsHeader(const Localization& localization, bool withTally);

} // namespace velvorn
