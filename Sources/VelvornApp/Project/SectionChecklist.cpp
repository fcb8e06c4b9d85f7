/*
 * Builds one row per item and keeps the selection in a set that the toggle handlers of all rows
 * share. Each toggle changes that set and hands the whole of it to the writer, not just the
 * change.
 */
#include "Project/SectionChecklist.h"

#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velvorn {

SectionChecklist::SectionChecklist(const QString& caption, std::vector<Item> items, QSet<QString> selection,
                                   SelectionWriter write, const Localization& texts, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(worded(texts, plainLabel(QString(), systemFont(11), Theme::textSecondary()), caption));
    // The handlers run long after the constructor has returned, so each holds the set through a
    // shared_ptr. With a copy per box, a tick in one row would undo those made in the others.
    auto shared = std::make_shared<QSet<QString>>(std::move(selection));
    for (const Item& item : items) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* box = new QCheckBox(this);
        // Set before toggled is connected below, so that showing the initial state does not call
        // the writer.
        box->setChecked(shared->contains(item.id));
        QLabel* name = plainLabel(QString(), systemFont(12), Theme::textPrimary());
        name->setBuddy(box);
        QLabel* explanation = plainLabel(QString(), systemFont(11), Theme::textSecondary());
        explanation->setWordWrap(true);
        // The item is captured by value because the list ends with the constructor; texts is
        // captured by reference and must outlive these rows.
        followLanguage(texts, name, [box, name, explanation, &texts, item] {
            box->setAccessibleName(texts.text(item.name));
            name->setText(texts.text(item.name));
            explanation->setText(QStringLiteral("— ") + texts.text(item.explanation));
        });
        row->addWidget(box);
        row->addWidget(name);
        row->addWidget(explanation, 1);
        layout->addLayout(row);
        connect(box, &QCheckBox::toggled, this, [shared, write, id = item.id](bool ticked) {
            if (ticked)
                shared->insert(id);
            else
                shared->remove(id);
            write(*shared);
        });
    }
}

} // namespace velvorn
