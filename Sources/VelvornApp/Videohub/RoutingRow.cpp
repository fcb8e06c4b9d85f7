/*
 * Shows one output's name, routed source and lock, and sends the user's choices to the session.
 * refresh() takes every shown value from the snapshot through RoutingRowValues, so the row keeps
 * no copy of the routing state. A source picked from the menu calls setRoute(), a press on the
 * lock calls setLock(); the display follows when the panel calls refresh() after the session's
 * next change.
 */
#include "Videohub/RoutingRow.h"

#include "Sprache/Localization.h"
#include "UI/LineLimitedLabel.h"
#include "UI/MenuButton.h"
#include "UI/StatusPresentation.h"
#include "UI/Symbol.h"
#include "UI/SymbolTextButton.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "Videohub/RoutingRowValues.h"
#include "Videohub/VideohubSession.h"

#include <QHBoxLayout>

namespace velvorn {

namespace {

LineLimitedLabel* oneLine(const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new LineLimitedLabel(QString(), 1, parent);
    label->setFont(font);
    label->setColor(color);
    return label;
}

} // namespace

// m_source has to be declared before m_sourceText in the class, since members are initialised in
// that order and the text label takes the button as its parent.
RoutingRow::RoutingRow(VideohubSession& session, std::int64_t outputIndex, const Localization& localization,
                       QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_output(outputIndex)
    , m_localization(localization)
    , m_name(oneLine(systemFont(12), Theme::textPrimary(), this))
    , m_source(new MenuButton(Theme::background(), Theme::cornerRadius, this))
    , m_sourceText(oneLine(systemFont(12), Theme::textPrimary(), m_source))
    , m_lock(new SymbolTextButton(QStringLiteral("lock.open"), QString(), Theme::textSecondary(), 11, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(10);

    m_name->setFixedWidth(160);
    row->addWidget(m_name, 0, Qt::AlignVCenter);

    m_source->face()->setContentsMargins(8, 4, 8, 4);
    m_source->face()->setSpacing(6);
    // The button's width does not follow the source's name: a route change then repaints
    // the name without laying out the page.
    m_sourceText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_source->face()->addWidget(m_sourceText, 1);
    m_source->face()->addWidget(
        new SymbolView(QStringLiteral("chevron.down"), Theme::textSecondary(), 8, QSize(10, 10), m_source), 0,
        Qt::AlignVCenter);
    m_source->setMinimumWidth(180);
    m_source->setMaximumWidth(260);
    m_source->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The entries are read from the snapshot when the filler runs, so they carry the labels of
    // that moment. Each action copies its input number, because the list it comes from is gone
    // after the loop.
    m_source->setFiller([this](RouteList& list) {
        for (const RoutingRowValues::SourceEntry& entry : RoutingRowValues::sources(m_session.snapshot()))
            list.addEntry(entry.text, entry.input, [this, input = entry.input] { m_session.setRoute(m_output, input); });
    });
    row->addWidget(m_source, 1, Qt::AlignVCenter);
    row->addStretch(0);
    row->addWidget(m_lock, 0, Qt::AlignVCenter);
    connect(m_lock, &QAbstractButton::clicked, this, &RoutingRow::toggleLock);

    refresh();
}

QString RoutingRow::sourceFaceText() const
{
    return m_sourceText->text();
}

void RoutingRow::refresh()
{
    const VideohubSnapshot& snapshot = m_session.snapshot();
    m_name->setText(RoutingRowValues::outputLabel(snapshot, m_output));
    // One number serves both the text on the button and the current entry of the menu, so the two
    // agree.
    const std::int64_t input = RoutingRowValues::currentInput(snapshot, m_output);
    m_sourceText->setText(RoutingRowValues::sourceText(snapshot, input));
    m_source->setCurrent(input);
    // Only what changed is set: a change of one route repaints its own row and no other.
    if (const QString name = m_localization.text(QStringLiteral("Quelle")); name != m_source->accessibleName())
        m_source->setAccessibleName(name);

    const VideohubLockState lock = RoutingRowValues::lockState(snapshot, m_output);
    m_lock->present(RoutingRowValues::lockSymbol(lock), label(lock, m_localization),
                    RoutingRowValues::lockColor(lock));
    // A lock held by another client disables both controls and greys the source's name; the name
    // and the route are still updated.
    const bool editable = RoutingRowValues::isEditable(lock);
    m_source->setEnabled(editable);
    m_sourceText->setColor(editable ? Theme::textPrimary() : Theme::textSecondary());
    m_lock->setEnabled(editable);
}

// Works out the request from the snapshot at the time of the press, not from what was last drawn.
// The lock may have passed to another client since then, in which case nothing is sent.
void RoutingRow::toggleLock()
{
    const VideohubLockState shown = RoutingRowValues::lockState(m_session.snapshot(), m_output);
    if (!RoutingRowValues::isEditable(shown))
        return;
    m_session.setLock(m_output, RoutingRowValues::requestedLock(shown));
}

} // namespace velvorn
