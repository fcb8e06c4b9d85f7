/*
 * Builds the layouts, labels, picker and row list that pages are put together from. A page that is
 * rebuilt whole calls holdFrame() once and then freshFrame() for each rebuild, which drops the old
 * frame with everything in it. Labels made from a key start empty and get their words in a
 * callback given to followLanguage(). RowList stacks its rows inside the scrolled content, while
 * its header sits outside that content and is placed anew on each resize.
 */
#include "ATEM/Pages/PageParts.h"

#include "UI/LanguageFollow.h"

#include "Sprache/Localization.h"
#include "UI/RouteBox.h"
#include "UI/KitButton.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QLayout>
#include <QVBoxLayout>

namespace velvorn {

namespace PageParts {

QVBoxLayout* pageColumn(QWidget* page, int spacing)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(spacing);
    return column;
}

void holdFrame(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
}

// Needs holdFrame(page) first, because page->layout() is used without a check. `frame` must be
// null or the frame of an earlier call: deleting null does nothing, so the first call works too.
// Pointers kept into the old frame are invalid afterwards.
QVBoxLayout* freshFrame(QWidget* page, QWidget*& frame)
{
    delete frame;
    frame = new QWidget(page);
    page->layout()->addWidget(frame);
    return pageColumn(frame);
}

QVBoxLayout* headedBody(QVBoxLayout* column, QWidget* heading)
{
    column->addWidget(heading);
    auto* body = new QVBoxLayout;
    body->setSpacing(12);
    column->addLayout(body, 1);
    return body;
}

QLabel* secondaryText(const QString& text, int pixelSize, QWidget* parent)
{
    QLabel* label = plainLabel(text, systemFont(pixelSize), Theme::textSecondary(), parent);
    label->setWordWrap(true);
    return label;
}

QLabel* secondaryWords(const Localization& localization, const QString& key, int pixelSize, QWidget* parent)
{
    QLabel* label = secondaryText(QString(), pixelSize, parent);
    // The callback copies the key but only refers to the localization, which must outlive the
    // label.
    followLanguage(localization, label, [label, &localization, key] { label->setText(localization.text(key)); });
    return label;
}

QLabel* wordsLabel(const Localization& localization, const QString& key, const QFont& font, const QColor& color,
                   QWidget* parent)
{
    QLabel* label = plainLabel(QString(), font, color, parent);
    followLanguage(localization, label, [label, &localization, key] { label->setText(localization.text(key)); });
    return label;
}

QLabel* notConnectedNotice(const Localization& localization, QWidget* parent)
{
    return secondaryWords(
        localization,
        QStringLiteral("Nicht verbunden — auf der Seite „Verbindungen“ zunächst mit dem ATEM verbinden."), 13, parent);
}

// Leaves `layout` itself in place and empty. An item does not own its widget, so the widget is
// deleted separately; a nested layout is emptied first.
void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* inner = item->layout())
            clear(inner);
        // For a nested layout the item is the layout object itself, so this also deletes the inner
        // layout; a spacer has nothing else to delete.
        delete item;
    }
}

} // namespace PageParts

DarkPicker::DarkPicker(QWidget* parent)
    : QComboBox(parent)
{
    // Styled as a whole: a style sheet further up would otherwise draw it in light colours.
    setStyleSheet(
        QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                       " padding: 5px 8px; }"
                       " QComboBox::drop-down { border: none; width: 20px; }"
                       " QComboBox QAbstractItemView { background: %5; color: %2; border: 1px solid %3;"
                       " selection-background-color: %6; selection-color: black; outline: none; }")
            .arg(Theme::background().name(), Theme::textPrimary().name(), Theme::border().name())
            .arg(int(Theme::cornerRadius))
            .arg(Theme::panelRaised().name(), Theme::accent().name()));
    chooseOnlyOnPurpose(*this);
}

// The chevron goes on top of what the base class has drawn, so the base call comes first. In a
// picker 120 wide and 30 high the centre is (107, 15), and the line runs (103, 13), (107, 17),
// (111, 13).
void DarkPicker::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(isEnabled() ? Theme::textSecondary() : Theme::border(), 1.5, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    const QPointF centre(width() - 13.0, height() / 2.0);
    painter.drawPolyline(QPolygonF{centre + QPointF(-4, -2), centre + QPointF(0, 2), centre + QPointF(4, -2)});
}

RowList::RowList(int spacing, QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
    , m_rowStack(new QVBoxLayout)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_rowStack->setContentsMargins(0, 0, 0, 0);
    m_rowStack->setSpacing(spacing);
    column->addLayout(m_rowStack);
    column->addStretch(1);
    setWidget(m_content);
}

// The old rows are deleted before the new ones are taken over, so `rows` must not contain a widget
// the list already holds.
void RowList::setRows(std::vector<QWidget*> rows)
{
    for (QWidget* row : m_rows)
        delete row;
    m_rows = std::move(rows);
    for (QWidget* row : m_rows)
        m_rowStack->addWidget(row);
}

// With five rows and a count of three, the last two are deleted and the first three keep their
// widgets. `make` must return a new widget on each call.
void RowList::setRowCount(std::size_t count, const std::function<QWidget*()>& make)
{
    while (m_rows.size() > count) {
        delete m_rows.back();
        m_rows.pop_back();
    }
    while (m_rows.size() < count) {
        m_rows.push_back(make());
        m_rowStack->addWidget(m_rows.back());
    }
}

// The header becomes a child of the scroll area, not of the content, so it does not scroll. It
// must not be null or the current header, which is deleted first.
void RowList::setHeader(QWidget* header, int spacing)
{
    delete m_header;
    m_header = header;
    m_headerSpacing = spacing;
    header->setParent(this);
    // A child added to a parent that is already visible stays hidden until it is shown.
    header->show();
    placeHeader();
}

// A scroll area also gets this event when only its viewport changes size, as when the scroll bar
// appears, so the header follows the width of the rows.
void RowList::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeHeader();
}

void RowList::placeHeader()
{
    if (!m_header)
        return;
    const int height = m_header->sizeHint().height();
    // Reserves the strip above the viewport. A header 20 high with a spacing of 8 gives a top
    // margin of 28. The geometry is read from the viewport afterwards, once the margin is set.
    setViewportMargins(0, height + m_headerSpacing, 0, 0);
    m_header->setGeometry(viewport()->x(), 0, viewport()->width(), height);
}

void RowList::addTrailing(QWidget* part, int spacing)
{
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    // The last item of the column is the stretch, so inserting at count() - 1 puts the gap and
    // then the part before it. Several parts therefore stand in the order they were added.
    column->insertSpacing(column->count() - 1, spacing);
    column->insertWidget(column->count() - 1, part);
}

} // namespace velvorn
