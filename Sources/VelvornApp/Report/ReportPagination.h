#pragma once

#include "Report/Report.h"

#include <optional>
#include <vector>

namespace velvorn {

// The geometry of an overview page, in points, y growing downwards from the top edge.
namespace ReportPageGeometry {
inline constexpr double pageWidth = 842;
inline constexpr double pageHeight = 595;
inline constexpr double left = 40;
inline constexpr double width = 762;
inline constexpr double contentTop = 70;
inline constexpr double contentBottom = 529;
inline constexpr double titleHeight = 22;
inline constexpr double titleWithSubtitleHeight = 36;
inline constexpr double columnHeaderHeight = 20;
inline constexpr double rowHeight = 16;
inline constexpr double noteHeight = 16;
inline constexpr double tableGap = 16;
} // namespace ReportPageGeometry

// One laid-out element of a page.
struct ReportPageItem {
    enum class Kind { tableTitle, columnHeader, row, note, gap };

    Kind kind = Kind::gap;
    QString text;                    // table title or note
    std::optional<QString> subtitle; // table title only
    bool continued = false;          // table title only
    std::vector<ReportColumn> columns; // column header and row
    std::vector<QString> cells;        // row only
    bool striped = false;              // row only
    double gapHeight = 0;              // gap only

    // How far the item moves the vertical position.
    double height() const;
};

using ReportPage = std::vector<ReportPageItem>;

// Lays the report's tables out on pages: a table starts on a new page when its title,
// column header and first row would not fit; a table running past the bottom goes on
// under its title marked as continued and a repeated header. Always at least one page.
std::vector<ReportPage> paginateReport(const Report& report);

} // namespace velvorn
