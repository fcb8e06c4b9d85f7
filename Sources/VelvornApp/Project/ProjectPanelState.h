#pragma once

#include "Project/ProjectFileDialogs.h"
#include "Project/ProjectFiles.h"
#include "Project/ProjectApplyReport.h"
#include "Sprache/Localization.h"

#include <QSet>

#include <optional>
#include <set>

namespace velvorn {

// What one device panel of the project page holds while the page is shown, and its save,
// load and discard. Playback and reset are started by the panel widget, which owns the
// task; they only set `isWorking` and, at the end, `report`.
template <typename Kind>
struct ProjectPanelState {
    using Record = typename Kind::Record;
    using Section = typename Kind::Section;

    std::set<Section> saveSections{Kind::sections().begin(), Kind::sections().end()};
    std::optional<Record> loaded;
    std::set<Section> applySections;
    std::optional<ProjectApplyReport> report;
    std::optional<ProjectFiles::Notice> message;
    bool isWorking = false;
    bool resetRouting = false;

    // The record is made before the question, so its time is that of the button press.
    void save(const typename Kind::Session& session, ProjectFileDialogs& dialogs, QWidget* parent,
              const Localization& texts)
    {
        const Record record = session.makeProject(saveSections);
        message.reset();
        const QByteArray encoded = ProjectCoder::encode(record);
        const auto path = dialogs.askWhereToSave(parent, texts.text(QStringLiteral("Projekt sichern")),
                                                 ProjectFiles::suggestedFileName(session.displayName(), Kind::fileKind()));
        if (!path)
            return;
        message = ProjectFiles::save(encoded, *path);
    }

    // A failed or refused load keeps the file loaded before. True when a file was loaded.
    bool load(ProjectFileDialogs& dialogs, QWidget* parent, const Localization& texts)
    {
        message.reset();
        report.reset();
        const auto path = dialogs.askWhichToOpen(parent, texts.text(QStringLiteral("Projekt laden")));
        if (!path)
            return false;
        auto outcome = ProjectFiles::load<Record>(*path);
        if (!outcome.record) {
            message = outcome.message;
            return false;
        }
        const auto available = outcome.record->availableSections();
        applySections = {available.begin(), available.end()};
        loaded = std::move(outcome.record);
        return true;
    }

    void discard()
    {
        loaded.reset();
        report.reset();
    }

    // The checklists work on raw values; texts of no section of the kind are dropped.
    static QSet<QString> rawValues(const std::set<Section>& sections)
    {
        QSet<QString> raw;
        for (Section section : sections)
            raw.insert(rawValue(section));
        return raw;
    }
    static std::set<Section> sectionsOf(const QSet<QString>& raw)
    {
        std::set<Section> sections;
        for (const QString& text : raw)
            if (const auto section = Kind::section(text))
                sections.insert(*section);
        return sections;
    }
};

} // namespace velvorn
