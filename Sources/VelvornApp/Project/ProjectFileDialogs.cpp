/*
 * Asks for project file paths through modal dialogs limited to JSON files, and reports a cancelled
 * question as nullopt.
 */
#include "Project/ProjectFileDialogs.h"

#include "UI/SaveFileDialog.h"

#include <QFileDialog>

namespace velvorn {

namespace {

const QString jsonFilter = QStringLiteral("JSON (*.json)");

std::optional<QString> chosen(const QString& path)
{
    // Qt's open dialog returns an empty string on cancel, so this turns it into nullopt and
    // callers need no second check.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

std::optional<QString> QtProjectFileDialogs::askWhereToSave(QWidget* parent, const QString& title,
                                                            const QString& suggestedName)
{
    return askSaveFileName(parent, title, suggestedName, jsonFilter, QStringLiteral("json"));
}

std::optional<QString> QtProjectFileDialogs::askWhichToOpen(QWidget* parent, const QString& title)
{
    return chosen(QFileDialog::getOpenFileName(parent, title, QString(), jsonFilter));
}

} // namespace velvorn
