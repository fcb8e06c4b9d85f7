#pragma once

#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

namespace velvorn {

class Localization;

// A captioned list of checkboxes, one per project section. Ticking inserts the item's id
// into the selection, unticking removes it; ids of no item stay as they are. Its texts are
// German, looked up again on every change of language.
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
                     SelectionWriter write, const Localization& texts, QWidget* parent = nullptr);
};

} // namespace velvorn
