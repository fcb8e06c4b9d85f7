#pragma once

#include "Models/TallyState.h"
#include "UI/PanelBackground.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;

namespace velvorn {

class CommitField;
class Localization;
class TallyMarks;

// A text field that follows a name of the switcher: it takes the name when the row is
// built and whenever the switcher reports a different one (an edit in progress is then
// replaced), and asks for a commit only when its text differs from the name last received.
class FollowedName {
public:
    FollowedName(CommitField* field, std::function<void(const QString&)> commit);
    // Stops listening first: the field may still report a loss of focus while it goes.
    ~FollowedName();
    FollowedName(const FollowedName&) = delete;
    FollowedName& operator=(const FollowedName&) = delete;

    void follow(const QString& name);
    CommitField* field() const { return m_field; }

private:
    void commit();

    CommitField* m_field;
    std::function<void(const QString&)> m_commit;
    std::optional<QString> m_received;
    QMetaObject::Connection m_commitRequests;
};

// One row of the labels tabs: number, type, long and short name fields and, for inputs,
// the tally badges.
class LabelRow final : public PanelBackground {
    Q_OBJECT

public:
    struct Setup {
        std::int64_t id = 0;
        QString typeText;
        std::optional<bool> signal; // none: no signal light (aux outputs)
        bool withTally = false;
        std::function<void(const QString&)> commitLong;
        std::function<void(const QString&)> commitShort;
    };

    LabelRow(Setup setup, const Localization& localization, QWidget* parent = nullptr);

    std::int64_t id() const { return m_id; }
    void showNames(const QString& longName, const QString& shortName);
    void setSignal(bool present);
    void setTally(const std::optional<TallyState>& state);

    CommitField* longField() const { return m_long.field(); }
    CommitField* shortField() const { return m_short.field(); }
    QWidget* signalLight() const { return m_signal; }
    TallyMarks* tallyMarks() const { return m_tally; }

private:
    std::int64_t m_id;
    QWidget* m_signal = nullptr;
    TallyMarks* m_tally = nullptr;
    FollowedName m_long;
    FollowedName m_short;
};

// The column titles over the label rows: "ID", "Typ", "Long Name", "Short Name", and
// room for the tally badges when the rows have them.
QWidget* labelColumnsHeader(const Localization& localization, bool withTally);

} // namespace velvorn
