#pragma once

#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

namespace velvorn {

// A captioned list of checkboxes, one per project section. Ticking inserts the item's id
// into the selection, unticking removes it; ids of no item stay as they are.
class SectionChecklist final : public QWidget {
    Q_OBJECT

public:
    struct Item {
        QString id;
        QString name;
        QString explanation;
    };
    using SelectionWriter = std::function<void(const QSet<QString>& selection)>;

    SectionChecklist(const QString& caption, std::vector<Item> items, QSet<QString> selection,
                     SelectionWriter write, QWidget* parent = nullptr);
};

} // namespace velvorn
