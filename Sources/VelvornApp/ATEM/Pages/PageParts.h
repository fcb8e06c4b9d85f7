#pragma once

#include "Sprache/Localization.h"

#include <QComboBox>
#include <QCoroTask>
#include <QLineEdit>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QLayout;
class QVBoxLayout;

namespace velvorn {

class KitButton;

// Pieces that the switcher pages share.
namespace PageParts {

// A label that shows the German `key` in the current language, whichever that is.
QLabel* wordsLabel(const Localization& localization, const QString& key, const QFont& font, const QColor& color,
                   QWidget* parent = nullptr);

// The page's column: 20 points of margin, `spacing` between its parts.
QVBoxLayout* pageColumn(QWidget* page, int spacing = 16);
// The margin-free outer layout of a page that shows one frame, rebuilt whole.
void holdFrame(QWidget* page);
// Replaces `frame` with a new empty one in `page` and hands back its page column.
QVBoxLayout* freshFrame(QWidget* page, QWidget*& frame);
// Puts `heading` into `column` and below it a stretching body for the page's state.
QVBoxLayout* headedBody(QVBoxLayout* column, QWidget* heading);
// Wrapped plain text in the secondary colour.
QLabel* secondaryText(const QString& text, int pixelSize, QWidget* parent = nullptr);
// The same for the German `key`, in the current language.
QLabel* secondaryWords(const Localization& localization, const QString& key, int pixelSize, QWidget* parent = nullptr);
// "Nicht verbunden — auf der Seite „Verbindungen“ zunächst mit dem ATEM verbinden."
QLabel* notConnectedNotice(const Localization& localization, QWidget* parent = nullptr);
// Deletes every item and widget of `layout`.
void clear(QLayout* layout);
// A command that runs to its end on its own; the page reads no result from it.
inline void start(QCoro::Task<void> command)
{
    (void)command;
}

} // namespace PageParts

// A pop-up picker in the dark look of the text fields, with its own chevron. A key that
// moves through the entries or types ahead opens the list instead of choosing at once, the
// list starts on the current entry, and the wheel passes it by: nothing is chosen before
// Return or a click.
class DarkPicker final : public QComboBox {
    Q_OBJECT

public:
    explicit DarkPicker(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A vertically scrolling list of rows, `spacing` points apart, on the page's background. Rows are
// replaced as a whole; the scroll position stays where the list allows it.
class RowList final : public QScrollArea {
    Q_OBJECT

public:
    explicit RowList(int spacing = 8, QWidget* parent = nullptr);

    // Replaces the rows; the list owns them.
    void setRows(std::vector<QWidget*> rows);
    // Keeps `count` rows: those there stay (to be shown their new state in place), and a
    // row is made with `make` or let go from the end only when the count changes.
    void setRowCount(std::size_t count, const std::function<QWidget*()>& make);
    const std::vector<QWidget*>& rows() const { return m_rows; }
    // A part below the rows, `spacing` after them; the list owns it.
    void addTrailing(QWidget* part, int spacing);
    // Column headings above the rows, `spacing` before them: they stay while the rows
    // scroll and are exactly as wide as the rows (never above the scroll bar), so that
    // headings over right-hand columns stand where those columns are. The list owns it.
    void setHeader(QWidget* header, int spacing);
    QWidget* header() const { return m_header; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeHeader();

    QWidget* m_header = nullptr;
    int m_headerSpacing = 0;
    QWidget* m_content;
    QVBoxLayout* m_rowStack;
    std::vector<QWidget*> m_rows;
};

} // namespace velvorn
