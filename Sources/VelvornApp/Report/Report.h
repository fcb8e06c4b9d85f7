#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace velvorn {

enum class ReportAlignment { left, right };

struct ReportColumn {
    QString title;
    double weight = 1.0; // share of the table's width: weight / sum of all weights
    ReportAlignment alignment = ReportAlignment::left;
};

// One table of the overview, already translated. An empty subtitle is a present one.
struct ReportTable {
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> note;
    std::vector<ReportColumn> columns;
    std::vector<std::vector<QString>> rows; // one text per column, in column order
};

// The whole overview at one moment; built once, never changed afterwards.
struct Report {
    QDateTime generated;
    std::vector<ReportTable> tables;
};

// One line of the overview page's contents list.
struct ReportSummaryLine {
    QUuid id;
    QString text;
    bool connected = false;
};

} // namespace velvorn
