#pragma once

#include <QWidget>

#include <cstdint>

namespace velvorn {

class LineLimitedLabel;
class Localization;
class MenuButton;
class SymbolTextButton;
class VideohubSession;

// One output of the routing panel: its name, the source menu and the lock. Shows only what
// the router reported; a choice or a press sends one command and changes nothing here.
class RoutingRow final : public QWidget {
    Q_OBJECT

public:
    RoutingRow(VideohubSession& session, std::int64_t outputIndex, const Localization& localization,
               QWidget* parent = nullptr);

    std::int64_t outputIndex() const { return m_output; }
    LineLimitedLabel* nameLabel() const { return m_name; }
    MenuButton* sourceButton() const { return m_source; }
    QString sourceFaceText() const;
    SymbolTextButton* lockButton() const { return m_lock; }

    // Re-reads the snapshot and the language.
    void refresh();

private:
    void toggleLock();

    VideohubSession& m_session;
    std::int64_t m_output;
    const Localization& m_localization;
    LineLimitedLabel* m_name;
    MenuButton* m_source;
    LineLimitedLabel* m_sourceText;
    SymbolTextButton* m_lock;
};

} // namespace velvorn
