#pragma once

#include "Discovery/DeviceDiscovery.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QMenu;
class QToolButton;
class QVBoxLayout;

namespace velvorn {

class ConnectionsModel;
class KitButton;
class LineLimitedLabel;
class Localization;
class RowSession;

// One device kind on the connections page: a header with the add menu (found devices and
// an empty entry) and the simulator button, then one row per entry, or a placeholder.
// Rows are kept while their entry stays listed, so what is being typed in them survives
// changes of other entries.
class ConnectionGroup final : public QWidget {
    Q_OBJECT

public:
    using Kind = DeviceDiscovery::Kind;

    // `title` and `addLabel` are German; `simulatorAnlegen` opens the kind's simulator sheet
    // and gives it (or none). A simulator made there takes the focus with its new row.
    ConnectionGroup(Kind kind, const QString& title, const QString& addLabel, ConnectionsModel& model,
                DeviceDiscovery& discovery, const Localization& localization, std::function<QDialog*()> simulatorAnlegen,
                QWidget* parent = nullptr);

    void refresh();

    // The found devices the add menu offers: those of the kind with an address no entry uses.
    std::vector<DeviceDiscovery::Found> offered() const;

    LineLimitedLabel* searchingLabel() const { return m_searching; }
    QToolButton* addButton() const { return m_add; }
    QMenu* addMenu() const { return m_addMenu; }
    QToolButton* simulatorButton() const { return m_simulator; }
    QWidget* placeholder() const { return m_placeholder; }
    // The rows in list order.
    std::vector<QWidget*> rows() const;
    QWidget* row(const QUuid& id) const;

    // Fills the add menu (also done whenever it opens).
    void rebuildAddMenu();

private:
    QWidget* makeRow(const std::shared_ptr<RowSession>& entry);
    void addEntry(const QString& host, const QString& discoveredName);
    void handFocusOn(const QUuid& going, const QWidget& goingRow, const std::vector<QUuid>& formerOrder);
    static void focusFirstStop(QWidget& part);
    QWidget* makePlaceholder(const QString& addLabel);
    void simulator();

    Kind m_kind;
    ConnectionsModel& m_model;
    DeviceDiscovery& m_discovery;
    const Localization& m_localization;
    std::function<QDialog*()> m_simulatorAnlegen;
    // The simulator sheet opened here, while it is open.
    QPointer<QDialog> m_simulatorSheet;
    LineLimitedLabel* m_searching;
    QToolButton* m_add;
    QMenu* m_addMenu;
    QToolButton* m_simulator;
    QVBoxLayout* m_rowColumn;
    QWidget* m_placeholder;
    std::map<QUuid, QWidget*> m_rows;
    std::vector<QUuid> m_order;
    // While an entry added here is being made: its row takes the focus.
    bool m_focusAdded = false;
};

} // namespace velvorn
