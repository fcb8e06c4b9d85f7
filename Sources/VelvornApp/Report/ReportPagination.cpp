/*
 * Breaks a report's tables into pages by moving a vertical position down the content band and
 * opening a new page when the next item would pass its bottom. One Paginator takes the tables in
 * order, gathers items in the open page and moves that page to the finished ones. finish() must
 * come last, since it closes the open page and gives the pages away.
 */
#include "Report/ReportPagination.h"

namespace velvorn {

namespace geo = ReportPageGeometry;

double ReportPageItem::height() const
{
    switch (kind) {
    case Kind::tableTitle: return subtitle ? geo::titleWithSubtitleHeight : geo::titleHeight;
    case Kind::columnHeader: return geo::columnHeaderHeight;
    case Kind::row: return geo::rowHeight;
    case Kind::note: return geo::noteHeight;
    case Kind::gap: break;
    }
    return gapHeight;
}

namespace {

ReportPageItem titleItem(const ReportTable& table, bool continued)
{
    ReportPageItem item;
    item.kind = ReportPageItem::Kind::tableTitle;
    item.text = table.title;
    // Without a subtitle a continued title is always titleHeight tall, which addTable() relies on
    // when it sets m_y after a break.
    item.subtitle = continued ? std::nullopt : table.subtitle;
    item.continued = continued;
    return item;
}

ReportPageItem headerItem(const ReportTable& table)
{
    ReportPageItem item;
    item.kind = ReportPageItem::Kind::columnHeader;
    item.columns = table.columns;
    return item;
}

ReportPageItem noteItem(const QString& note)
{
    ReportPageItem item;
    item.kind = ReportPageItem::Kind::note;
    item.text = note;
    return item;
}

class Paginator {
public:
    void nextPage()
    {
        // An empty page is not stored, so repeated calls add no blank pages.
        if (!m_current.empty())
            m_pages.push_back(std::move(m_current));
        m_current.clear();
        m_y = geo::contentTop;
    }

    // Every item but a row: to a new page when it would end below the content band.
    void place(ReportPageItem item)
    {
        // An item that ends exactly at contentBottom still fits.
        if (m_y + item.height() > geo::contentBottom)
            nextPage();
        m_y += item.height();
        m_current.push_back(std::move(item));
    }

    void addTable(const ReportTable& table)
    {
        if (!m_current.empty()) {
            ReportPageItem gap;
            gap.gapHeight = geo::tableGap;
            place(std::move(gap));
        }
        ReportPageItem title = titleItem(table, false);
        // With a subtitle this needs 36 + 20 + 16 = 72 points, so the title may start at 457 at
        // the lowest.
        if (title.height() + geo::columnHeaderHeight + geo::rowHeight + m_y > geo::contentBottom)
            nextPage();
        place(std::move(title));
        // For a table without rows the note takes the place of the column header.
        if (table.note && table.rows.empty()) {
            place(noteItem(*table.note));
            return;
        }
        place(headerItem(table));
        for (std::size_t k = 0; k < table.rows.size(); ++k) {
            // Added before the test, so m_y is this row's bottom edge. Rows bypass place() because
            // a new page needs title and header first.
            m_y += geo::rowHeight;
            if (m_y > geo::contentBottom) {
                nextPage();
                m_current.push_back(titleItem(table, true));
                m_current.push_back(headerItem(table));
                // Includes the row pushed below: 70 + 22 + 20 + 16 = 128.
                m_y = geo::contentTop + geo::titleHeight + geo::columnHeaderHeight + geo::rowHeight;
            }
            ReportPageItem row;
            row.kind = ReportPageItem::Kind::row;
            row.columns = table.columns;
            row.cells = table.rows[k];
            // Counted over the whole table, so the stripes carry on across a page break.
            row.striped = k % 2 == 0;
            m_current.push_back(std::move(row));
        }
        if (table.note)
            place(noteItem(*table.note));
    }

    std::vector<ReportPage> finish()
    {
        nextPage();
        if (m_pages.empty())
            m_pages.emplace_back();
        return std::move(m_pages);
    }

private:
    std::vector<ReportPage> m_pages;
    ReportPage m_current;
    double m_y = geo::contentTop;
};

} // namespace

std::vector<ReportPage> paginateReport(const Report& report)
{
    Paginator paginator;
    for (const ReportTable& table : report.tables)
        paginator.addTable(table);
    return paginator.finish();
}

} // namespace velvorn
