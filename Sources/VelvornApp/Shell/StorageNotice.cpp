/*
 * Keeps a one-line notice in step with a list of messages. A change of the messages or of the
 * language runs refresh(), which works out the messages still to be shown, joins them into one
 * text and has fitLine() cut it to the room last given to setRoom(). A press on the line opens a
 * popup with the uncut text, built on first use and then kept. Until setRoom() is called the room
 * is 0, so the notice asks for no width.
 */
#include "Shell/StorageNotice.h"

#include "AppState/Ablagehinweise.h"
#include "Sprache/Localization.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velvorn {

namespace {

constexpr int wholeTextWidest = 640;
constexpr int wholeTextPadding = 14;

// A button's text takes "&" for a mnemonic: a name's own "&" is doubled to show as it is.
QString withoutMnemonic(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

QToolButton* flatButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

StorageNotice::StorageNotice(const Localization& localization, const Ablagehinweise& hinweise, QWidget* parent)
    : QWidget(parent)
    , m_localization(localization)
    , m_hinweise(&hinweise)
    , m_line(flatButton(this))
    , m_close(flatButton(this))
{
    QPalette warning = m_line->palette();
    warning.setColor(QPalette::ButtonText, Theme::danger());
    m_line->setPalette(warning);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_line);
    layout->addWidget(m_close);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    connect(m_line, &QAbstractButton::clicked, this, &StorageNotice::showWholeText);
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        // m_shown holds what the last refresh() put on screen, so a message that arrives later is
        // not put away with it. The refresh() that follows finds these messages in m_putAway,
        // leaves them out and hides the notice if none remain.
        m_putAway.insert(m_putAway.end(), m_shown.begin(), m_shown.end());
        refresh();
    });
    connect(&hinweise, &Ablagehinweise::changed, this, &StorageNotice::refresh);
    connect(&m_localization, &Localization::changed, this, &StorageNotice::refresh);
    // Comes last because refresh() reaches fitLine(), which reads both buttons and the layout's
    // spacing.
    refresh();
}

QLabel* StorageNotice::wholeText() const
{
    return m_popup && m_popup->isVisible() ? m_popupLabel : nullptr;
}

void StorageNotice::refresh()
{
    // Told apart by what they say, not by their words: a notice put away stays away in
    // every language, and comes back only once it went and then was to be said again.
    const std::vector<Message> meldungen = m_hinweise ? m_hinweise->meldungen() : std::vector<Message>();
    std::erase_if(m_putAway, [&meldungen](const Message& message) {
        return std::find(meldungen.begin(), meldungen.end(), message) == meldungen.end();
    });
    m_shown.clear();
    QStringList texte;
    for (const Message& message : meldungen) {
        if (std::find(m_putAway.begin(), m_putAway.end(), message) != m_putAway.end())
            continue;
        m_shown.push_back(message);
        texte.append(m_localization.render(message));
    }
    m_text = texte.join(QStringLiteral("\n\n"));
    m_close->setText(m_localization.text(QStringLiteral("Schließen")));
    if (m_popupLabel)
        m_popupLabel->setText(m_text);
    // The popup is a window of its own, so hiding this widget would not close it.
    if (m_text.isEmpty() && m_popup)
        m_popup->hide();
    // Needs the new text of the close button first: its width differs by language and is taken off
    // the line's room.
    fitLine();
    setVisible(!m_text.isEmpty());
}

void StorageNotice::setRoom(int width)
{
    if (width == m_room)
        return;
    m_room = width;
    fitLine();
}

void StorageNotice::fitLine()
{
    const QString oneLine = QString(m_text).replace(QStringLiteral("\n\n"), QStringLiteral(" "));
    const int lineRoom = std::max(0, m_room - m_close->sizeHint().width() - layout()->spacing());
    // What the button adds around its text, both figures taken from the text it still has. "&&" is
    // measured as the single "&" that is drawn. With a hint of 120 and a text of 100 the padding
    // is 20, so a line room of 300 leaves 280 for the new text.
    const int padding = m_line->sizeHint().width()
        - m_line->fontMetrics().horizontalAdvance(QString(m_line->text()).replace(QStringLiteral("&&"), QStringLiteral("&")));
    // Shortened first and doubled afterwards, so that "&&" neither counts as two characters in the
    // width nor gets cut in half.
    m_line->setText(
        withoutMnemonic(m_line->fontMetrics().elidedText(oneLine, Qt::ElideRight, std::max(0, lineRoom - padding))));
    updateGeometry();
}

QSize StorageNotice::sizeHint() const
{
    const QSize natural = QWidget::sizeHint();
    return {std::min(natural.width(), m_room), natural.height()};
}

QSize StorageNotice::minimumSizeHint() const
{
    // The layout's own minimum could be wider than m_room and would push the notice past its room.
    return sizeHint();
}

void StorageNotice::showWholeText()
{
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setAutoFillBackground(true);
        QPalette background = m_popup->palette();
        background.setColor(QPalette::Window, Theme::panelRaised());
        m_popup->setPalette(background);
        auto* column = new QVBoxLayout(m_popup);
        column->setContentsMargins(wholeTextPadding, wholeTextPadding, wholeTextPadding, wholeTextPadding);
        m_popupLabel = plainLabel(QString(), systemFont(12), Theme::textPrimary(), m_popup);
        m_popupLabel->setWordWrap(true);
        m_popupLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column->addWidget(m_popupLabel);
    }
    // As it is, so that a copied path is the real one; the layout wraps a path after its
    // slashes by itself.
    m_popupLabel->setText(m_text);
    const int width = wholeTextWidest - 2 * wholeTextPadding;
    // The width is fixed first because the height of wrapped text follows from it: 640 less 14 on
    // either side gives 612.
    m_popupLabel->setFixedWidth(width);
    m_popupLabel->setFixedHeight(m_popupLabel->heightForWidth(width));
    m_popup->adjustSize();
    // Under the line, within the window.
    const QWidget* window = this->window();
    const QPoint windowRight = window->mapToGlobal(QPoint(window->width(), 0));
    QPoint place = mapToGlobal(QPoint(0, height()));
    // Moved left where it would stick out on the right, but never past the window's left edge,
    // which wins when the popup is the wider one. In a window from 100 to 900, a popup 640 wide
    // under a line at 500 goes to 260.
    place.setX(std::max(window->mapToGlobal(QPoint(0, 0)).x(), std::min(place.x(), windowRight.x() - m_popup->width())));
    m_popup->move(place);
    m_popup->show();
}

} // namespace velvorn
