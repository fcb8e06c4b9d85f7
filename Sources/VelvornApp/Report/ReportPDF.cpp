/*
 * Draws a report as a PDF in memory. data() gets the pages from paginateReport(), opens a painter
 * on a PDF writer and calls drawPage() for each page, which walks the items from top to bottom and
 * leaves each to drawItem(). Every text ends up in PageDrawer::text(), where it is made one line
 * and cut to its rectangle's width. Positions are fixed numbers or constants of
 * ReportPageGeometry, so what drawItem() paints has to fit the item's height().
 */
#include "Report/ReportPDF.h"

#include "Report/ReportPagination.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace velvorn {

namespace {

namespace geo = ReportPageGeometry;

struct TextStyle {
    double size;
    bool semibold;
    double grey; // 0 black, 1 white
};

constexpr TextStyle pageTitleStyle{11, true, 0};
constexpr TextStyle dateStyle{9, false, 0.35};
constexpr TextStyle tableTitleStyle{12, true, 0};
constexpr TextStyle subtitleStyle{9, false, 0.35};
constexpr TextStyle headerCellStyle{9, true, 0};
constexpr TextStyle rowCellStyle{9, false, 0.1};
constexpr TextStyle noteStyle{9, false, 0.35};
constexpr TextStyle footerStyle{9, false, 0.45};
// Both cell styles must have this size, since cells() centres the text by this constant.
constexpr double cellFontSize = 9;

QColor grey(double white) { return QColor::fromRgbF(float(white), float(white), float(white)); }

// Draws texts and bands of one page; the painter's units are points.
class PageDrawer {
public:
    explicit PageDrawer(QPainter& painter) : m_painter(painter) {}

    // One line, cut with an ellipsis at the end when it does not fit.
    void text(const QString& text, const TextStyle& style, const QRectF& rect, ReportAlignment alignment)
    {
        QFont font;
        font.setPointSizeF(style.size);
        font.setWeight(style.semibold ? QFont::DemiBold : QFont::Normal);
        // Unshaped text keeps one glyph per character, so the PDF's text layer gives
        // "fl" back as two letters, not as a ligature that search and copy miss.
        font.setStyleStrategy(QFont::PreferNoShaping);
        m_painter.setFont(font);
        m_painter.setPen(grey(style.grey));
        const QString line = ReportPDF::lineText(text);
        // Measured for the painter's own device, since the same font can have other widths at
        // screen resolution. The cut is needed because drawText() would run past the rectangle.
        const QString shown = QFontMetricsF(font, m_painter.device()).elidedText(line, Qt::ElideRight, rect.width());
        const Qt::Alignment horizontal = alignment == ReportAlignment::right ? Qt::AlignRight : Qt::AlignLeft;
        m_painter.drawText(rect, int(horizontal | Qt::AlignTop | Qt::TextSingleLine), shown);
    }

    void fill(const QRectF& rect, double white) { m_painter.fillRect(rect, grey(white)); }

    // Shares the full width by weight: with weights 1, 1 and 2 the columns take a quarter, a
    // quarter and a half. A total of zero draws nothing, which also keeps it out of the division
    // below.
    void cells(const std::vector<ReportColumn>& columns, const std::vector<QString>& texts, double y,
               double bandHeight, const TextStyle& style)
    {
        double total = 0;
        for (const ReportColumn& column : columns)
            total += column.weight;
        if (total <= 0)
            return;
        double x = geo::left;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const double w = columns[i].weight * geo::width / total;
            // A row shorter than the columns ends in blank cells; texts beyond the last column are
            // dropped.
            const QString cell = i < texts.size() ? texts[i] : QString();
            // 6 points of padding on either side, but at least 1 point of width. In a band of 20
            // points the text box starts (20 - 9 - 3) / 2 = 4 points down and is 13 high.
            const QRectF rect(x + 6, y + (bandHeight - cellFontSize - 3) / 2, std::max(1.0, w - 12),
                              cellFontSize + 4);
            text(cell, style, rect, columns[i].alignment);
            x += w;
        }
    }

private:
    QPainter& m_painter;
};

std::vector<QString> titlesOf(const std::vector<ReportColumn>& columns)
{
    std::vector<QString> titles;
    for (const ReportColumn& column : columns)
        titles.push_back(column.title);
    return titles;
}

// `y` is the item's upper edge. Moving on is left to drawPage(), so a gap, which paints nothing,
// still takes its height.
void drawItem(PageDrawer& draw, const ReportPageItem& item, double y, const Localization& texts)
{
    using Kind = ReportPageItem::Kind;
    switch (item.kind) {
    case Kind::tableTitle:
        draw.text(item.continued ? item.text + texts.text(QStringLiteral(" (Fortsetzung)")) : item.text, tableTitleStyle,
                  QRectF(geo::left, y + 2, geo::width, 16), ReportAlignment::left);
        if (item.subtitle)
            draw.text(*item.subtitle, subtitleStyle, QRectF(geo::left, y + 19, geo::width, 13), ReportAlignment::left);
        break;
    case Kind::columnHeader:
        draw.fill(QRectF(geo::left, y, geo::width, geo::columnHeaderHeight), 0.9);
        draw.cells(item.columns, titlesOf(item.columns), y, geo::columnHeaderHeight, headerCellStyle);
        break;
    case Kind::row:
        // The stripe goes under the text; the thin line comes last and lies inside the row's lower
        // edge.
        if (item.striped)
            draw.fill(QRectF(geo::left, y, geo::width, geo::rowHeight), 0.965);
        draw.cells(item.columns, item.cells, y, geo::rowHeight, rowCellStyle);
        draw.fill(QRectF(geo::left, y + geo::rowHeight - 0.4, geo::width, 0.4), 0.88);
        break;
    case Kind::note:
        draw.text(item.text, noteStyle, QRectF(geo::left, y + 2, geo::width, 13), ReportAlignment::left);
        break;
    case Kind::gap:
        break;
    }
}

void drawPage(QPainter& painter, const ReportPage& page, int number, int count, const Report& report,
              const Localization& texts)
{
    PageDrawer draw(painter);
    // Title and date share one line: the title's box ends at 40 + 457.2 = 497.2, where the date's
    // begins, so neither runs into the other.
    draw.text(texts.text(QStringLiteral("Velvorn — Geräteübersicht")), pageTitleStyle, QRectF(40, 28, 457.2, 16),
              ReportAlignment::left);
    draw.text(ReportPDF::dateText(report.generated, texts), dateStyle, QRectF(497.2, 28, 304.8, 16),
              ReportAlignment::right);
    draw.fill(QRectF(geo::left, 46, geo::width, 0.7), 0.7);
    double y = geo::contentTop;
    for (const ReportPageItem& item : page) {
        drawItem(draw, item, y, texts);
        y += item.height();
    }
    // Numbered placeholders let a translation name the total first.
    const QString footer = formatted(texts.text(QStringLiteral("Seite %1$@ von %2$@")),
                                     {QString::number(number), QString::number(count)});
    draw.text(footer, footerStyle, QRectF(geo::left, 541, geo::width, 14), ReportAlignment::right);
}

} // namespace

QByteArray ReportPDF::data(const Report& report, const Localization& texts)
{
    const std::vector<ReportPage> pages = paginateReport(report);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        // The inner block ends painter and writer before the buffer is closed and the bytes are
        // returned.
        QPdfWriter writer(&buffer);
        // One unit of the painter is one point.
        writer.setResolution(72);
        // The size is already wider than high, so it is declared portrait; landscape would turn
        // it.
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(geo::pageWidth, geo::pageHeight), QPageSize::Point),
                                         QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // The writer starts with a first page of its own, so three pages need two calls.
            if (i > 0 && !writer.newPage())
                return {};
            drawPage(painter, pages[i], int(i + 1), int(pages.size()), report, texts);
        }
        if (!painter.end())
            return {};
    }
    buffer.close();
    return bytes;
}

// Goes by code points, so a character stored as a surrogate pair stays whole. Each match gives its
// own space: a carriage return and line feed become two, unlike in ReportBuilder::oneLine(), which
// merges them.
QString ReportPDF::lineText(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            line += u' ';
            break;
        default:
            line += QString::fromUcs4(&c, 1);
        }
    }
    return line;
}

// The local day counts: a report made at 23:30 UTC carries the next day's date where clocks are
// two hours ahead.
QString ReportPDF::suggestedFileName(const Report& report, const Localization& texts)
{
    return formatted(texts.text(QStringLiteral("Velvorn-Uebersicht-%@.pdf")),
                     {report.generated.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"))});
}

QString ReportPDF::dateText(const QDateTime& date, const Localization& texts)
{
    const QDateTime local = date.toLocalTime();
    // Chosen by the interface language, not the system's, so month names and clock match the words
    // around them. In German, 14:05 on the third of May gives "3. Mai", the year, " um " and
    // "14:05".
    QLocale locale;
    QString dateFormat;
    QString joiner;
    switch (texts.language()) {
    case AppLanguage::de:
        locale = QLocale(QLocale::German, QLocale::Germany);
        dateFormat = QStringLiteral("d. MMMM yyyy");
        joiner = QStringLiteral(" um ");
        break;
    case AppLanguage::en:
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
        dateFormat = QStringLiteral("MMMM d, yyyy");
        joiner = QStringLiteral(" at ");
        break;
    case AppLanguage::fr:
        locale = QLocale(QLocale::French, QLocale::France);
        dateFormat = QStringLiteral("d MMMM yyyy");
        joiner = QStringLiteral(" à ");
        break;
    }
    const QString when = locale.toString(local.date(), dateFormat) + joiner +
                         locale.toString(local.time(), QLocale::ShortFormat);
    return formatted(texts.text(QStringLiteral("Stand: %@")), {when});
}

} // namespace velvorn
