#include "Shell/StorageNotice.h"

#include "AppState/Ablagehinweise.h"
#include "Sprache/Localization.h"
#include "UI/KitButton.h"
#include "UI/PlainLabel.h"
#include "UI/RoundedPanel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace velvorn {

namespace {

constexpr int noticeMargin = 16;
constexpr int noticeWidest = 640;

// A path has no spaces to wrap at: it may wrap after each of its slashes.
QString wrappableAtSlashes(QString text)
{
    return text.replace(u'/', QStringLiteral("/\u200B"));
}

} // namespace

StorageNotice::StorageNotice(const Localization& localization, const Ablagehinweise& hinweise, QWidget* over)
    : QWidget(over)
    , m_localization(localization)
    , m_hinweise(hinweise)
    , m_over(over)
    , m_label(plainLabel(QString(), systemFont(12), Theme::textPrimary(), this))
    , m_close(new KitButton(localization.text(QStringLiteral("Schließen")), SecondaryButtonStyle {}, this))
{
    m_label->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 10, 10);
    layout->setSpacing(12);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_close, 0, Qt::AlignTop);

    connect(m_close, &QAbstractButton::clicked, this, [this] {
        m_putAway += m_shown;
        refresh();
    });
    connect(&m_hinweise, &Ablagehinweise::changed, this, &StorageNotice::refresh);
    m_over->installEventFilter(this);
    refresh();
}

void StorageNotice::refresh()
{
    const QStringList texte = m_hinweise.texte(m_localization);
    // A notice put away comes back only once it went and then was to be said again.
    m_putAway.removeIf([&texte](const QString& text) { return !texte.contains(text); });
    m_shown.clear();
    for (const QString& text : texte) {
        if (!m_putAway.contains(text))
            m_shown.append(text);
    }
    const bool show = !m_shown.isEmpty();
    m_label->setText(wrappableAtSlashes(m_shown.join(QStringLiteral("\n\n"))));
    if (show) {
        place();
        raise();
    }
    setVisible(show);
}

void StorageNotice::place()
{
    const int width = std::min(m_over->width() - 2 * noticeMargin, noticeWidest);
    const int height = std::min(layout()->heightForWidth(width), m_over->height() - 2 * noticeMargin);
    setGeometry(noticeMargin, m_over->height() - noticeMargin - height, width, height);
}

bool StorageNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_over && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void StorageNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedPanel(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::panelRaised());
}

} // namespace velvorn
