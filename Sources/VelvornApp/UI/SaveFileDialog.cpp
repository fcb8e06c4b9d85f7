/*
 * Asks where to save, completes the answer with the file type and makes sure that an existing file
 * is replaced only by consent. Each answer of the dialog passes through withFileType inside
 * saveTarget, and replaceAgreed is called only when the completed path exists. A refusal starts
 * another round with a new dialog; cancelling ends the loop without a name. No file is written
 * here.
 */
#include "UI/SaveFileDialog.h"

#include "Sprache/Localization.h"
#include "Text/FormatString.h"
#include "UI/DestructiveQuestion.h"

#include <QFileDialog>
#include <QFileInfo>

namespace velvorn {

QString withFileType(const QString& path, const QString& suffix)
{
    if (path.isEmpty())
        return path;
    // Without a slash lastIndexOf gives -1, so the name starts at 0 and is the whole path.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const QString ending = u'.' + suffix;
    // The type must follow a name: ".json" alone is a name, not a type.
    if (name.size() > ending.size() && name.endsWith(ending, Qt::CaseInsensitive))
        return path;
    return path.endsWith(u'.') ? path + suffix : path + ending;
}

SaveTarget saveTarget(const QString& answered, const QString& suffix,
                      const std::function<bool(const QString& path)>& exists)
{
    SaveTarget target {withFileType(answered, suffix)};
    // The completed path is tested, not the answered one, and exists is not called for an empty
    // path.
    target.askBeforeReplacing = !target.path.isEmpty() && exists(target.path);
    return target;
}

namespace {

bool replaceAgreed(QWidget* parent, const QString& title, const QString& path)
{
    const Localization& texts = Localization::shared();
    DestructiveQuestion question(title,
                                 formatted(texts.text(QStringLiteral("„%@“ gibt es schon. Soll die Datei ersetzt werden?")),
                                           {QFileInfo(path).fileName()}),
                                 texts.text(QStringLiteral("Abbrechen")), texts.text(QStringLiteral("Ersetzen")), parent);
    question.exec();
    return question.confirmed();
}

} // namespace

std::optional<QString> askSaveFileName(QWidget* parent, const QString& title, const QString& start,
                                       const QString& filter, const QString& suffix)
{
    QString shown = start;
    for (;;) {
        QFileDialog dialog(parent, title, shown, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt adds this only to a name that has no suffix; saveTarget below settles the other cases
        // and leaves a name already completed as it is.
        dialog.setDefaultSuffix(suffix);
        // Asked below about the file that is written, which need not be the name answered.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString chosen = dialog.selectedFiles().constFirst();
        if (chosen.isEmpty())
            return std::nullopt;
        const SaveTarget target = saveTarget(chosen, suffix, [](const QString& path) { return QFileInfo::exists(path); });
        if (!target.askBeforeReplacing || replaceAgreed(parent, title, target.path))
            return target.path;
        // Not to be replaced: the user picks another name, starting from this one.
        shown = target.path;
    }
}

} // namespace velvorn
