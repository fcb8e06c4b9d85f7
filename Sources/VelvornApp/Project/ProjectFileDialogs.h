#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace velvorn {

// The two modal file questions of the project page; tests answer them themselves.
class ProjectFileDialogs {
public:
    virtual ~ProjectFileDialogs() = default;
    // JSON files only, the name prefilled; a name that does not end in ".json" (any case)
    // gets it; none when cancelled.
    virtual std::optional<QString> askWhereToSave(QWidget* parent, const QString& title, const QString& suggestedName) = 0;
    // One JSON file, no folders; none when cancelled.
    virtual std::optional<QString> askWhichToOpen(QWidget* parent, const QString& title) = 0;
};

// The questions as Qt's file dialogs.
class QtProjectFileDialogs final : public ProjectFileDialogs {
public:
    std::optional<QString> askWhereToSave(QWidget* parent, const QString& title, const QString& suggestedName) override;
    std::optional<QString> askWhichToOpen(QWidget* parent, const QString& title) override;
};

} // namespace velvorn
