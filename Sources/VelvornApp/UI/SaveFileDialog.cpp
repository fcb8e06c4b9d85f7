#include "UI/SaveFileDialog.h"

#include <QFileDialog>

namespace velvorn {

QString withFileType(const QString& path, const QString& suffix)
{
    if (path.isEmpty())
        return path;
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0 && dot < name.size() - 1)
        return path;
    return path.endsWith(u'.') ? path + suffix : path + u'.' + suffix;
}

std::optional<QString> askSaveFileName(QWidget* parent, const QString& title, const QString& start,
                                       const QString& filter, const QString& suffix)
{
    QFileDialog dialog(parent, title, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (chosen.isEmpty())
        return std::nullopt;
    return withFileType(chosen, suffix);
}

} // namespace velvorn
