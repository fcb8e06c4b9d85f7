/*
 * Builds the panel that applies a layout preset or records it as a macro, with a source picker for
 * the background and for each enabled box. It is laid out once in the constructor from the preset
 * and settings given there; without a preset the source bar is left out and both action buttons
 * stay disabled. A picked source goes through PresetActions into a new assignment, which store
 * writes to the PresetSourceStore. Apply and record read the assignment back at the moment of the
 * click, so the store, not the pickers, is what counts. Preset and session objects are used long
 * after construction, so the referenced ones must outlive the panel.
 */
#include "SuperSource/PresetActionPanel.h"

#include "ATEM/ATEMSession.h"
#include "Sprache/Localization.h"
#include "SuperSource/PresetActions.h"
#include "SuperSource/PresetSourceStore.h"
#include "SuperSource/SuperSourcePreview.h"
#include "UI/FlowRow.h"
#include "UI/KitButton.h"
#include "UI/PlainLabel.h"
#include "UI/RouteBox.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velvorn {

namespace {

// Recalling or recording a layout needs a connection and at least one SuperSource; unlike a mask
// upload, it does not need a media pool.
bool kannLaden(const ATEMSession& session)
{
    return session.state().isConnected() && !session.superSources().empty();
}

} // namespace

PresetActionPanel::PresetActionPanel(ATEMSession& session, PresetSourceStore& quellen, const Localization& texts,
                                     std::optional<PresetLayout> preset, bool animiert, int macroPlatz,
                                     std::optional<Message> hinweis, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_quellen(quellen)
    , m_texts(texts)
    , m_preset(std::move(preset))
    , m_animiert(animiert)
    , m_actions(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    // makeSourceBar and the handlers it connects dereference m_preset without a check, so the bar
    // may exist only with a preset.
    if (m_preset) {
        column->addWidget(makeSourceBar());
        auto* line = new QFrame(this);
        line->setFixedHeight(1);
        // A plain QFrame does not paint its window colour unless told to fill its background;
        // without this the line would not show the colour set below.
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, Theme::border());
        line->setPalette(palette);
        column->addWidget(line);
    }
    column->addWidget(makeActionRow(macroPlatz, hinweis));
}

QWidget* PresetActionPanel::makeSourceBar()
{
    auto* bar = new QWidget(this);
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(worded(m_texts, plainLabel(QString(), systemFont(13, QFont::DemiBold), Theme::textPrimary(), bar), QStringLiteral("Quellen")));
    auto* hint = worded(m_texts, plainLabel(QString(), systemFont(11), Theme::textSecondary(), bar),
                        QStringLiteral("„unverändert“ lässt das Fenster so, wie es am Mischer steht."));
    hint->setWordWrap(true);
    header->addWidget(hint, 1);
    // The reset link is offered when the store has an entry for this preset at the time the bar is
    // built.
    if (m_quellen.hasStored(m_preset->id)) {
        auto* reset = worded(m_texts, new QPushButton(bar), QStringLiteral("Auf Vorschlag zurücksetzen"));
        reset->setFlat(true);
        reset->setCursor(Qt::PointingHandCursor);
        reset->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; text-decoration: underline; }")
                                 .arg(Theme::accent().name()));
        connect(reset, &QPushButton::clicked, this, [this] {
            // The table is copied, changed and handed back as a whole, then saved. Erasing by
            // preset id removes the background and box choices together.
            PresetSourceTable table = m_quellen.tabelle();
            table.erase(m_preset->id);
            m_quellen.setTabelle(std::move(table));
            m_quellen.sichern();
        });
        header->addWidget(reset);
        m_reset = reset;
    }
    column->addLayout(header);

    // This snapshot decides what the pickers show at first. The handlers below do not use it.
    const PresetSourceAssignment current = PresetActions::currentAssignment(m_quellen, m_session, *m_preset);
    // The fields wrap within the panel's width rather than run past its edge.
    auto* fields = new QWidget(bar);
    auto* row = new FlowRow(12, 8, fields);
    row->addWidget(makeField(Message(QStringLiteral("Hintergrund")), current.background,
                             [this](std::optional<std::int64_t> value) {
                                 // The assignment is read afresh at each choice. Changing the
                                 // snapshot from above instead would undo what another field had
                                 // stored in the meantime.
                                 store(PresetActions::withBackground(
                                     PresetActions::currentAssignment(m_quellen, m_session, *m_preset), value));
                             }));
    for (const SuperSourceBox& box : m_preset->boxes) {
        // Boxes switched off in the preset get no picker.
        if (!box.isEnabled)
            continue;
        // A box without an entry in the assignment yields an empty value, which is how an unset
        // source is passed to the field.
        const auto found = current.boxes.find(box.index);
        const std::optional<std::int64_t> value =
            found == current.boxes.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
        // Copied so that the handler captures a number and not the loop's reference. The label
        // counts from 1, so the box with index 0 is labelled as window 1.
        const std::int64_t index = box.index;
        row->addWidget(makeField(Message(QStringLiteral("Fenster %@"), {QString::number(index + 1)}), value,
                                 [this, index](std::optional<std::int64_t> chosen) {
                                     store(PresetActions::withBox(
                                         PresetActions::currentAssignment(m_quellen, m_session, *m_preset), index,
                                         chosen));
                                 }));
    }
    column->addWidget(fields);

    if (m_animiert) {
        auto* note = worded(m_texts, plainLabel(QString(), systemFont(11), Theme::textSecondary(), bar),
                            QStringLiteral("Die Quellen setzt nur das erste Macro der Reihe — sonst spränge das Bild "
                                           "mitten in einer Bewegung um."));
        note->setWordWrap(true);
        column->addWidget(note);
    }
    return bar;
}

QWidget* PresetActionPanel::makeField(const Message& label, std::optional<std::int64_t> current,
                                      std::function<void(std::optional<std::int64_t>)> choose)
{
    auto* field = new QWidget;
    auto* column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    QLabel* caption = plainLabel(QString(), systemFont(11), Theme::textSecondary(), field);
    column->addWidget(caption);
    auto* picker = new QComboBox(field);
    picker->setFixedWidth(180);
    chooseOnlyOnPurpose(*picker);
    // If no entry equals the current value, the first one stays selected.
    int chosen = 0;
    const auto entries = PresetActions::sourceEntries(current, m_session.inputs(), m_texts);
    for (const auto& entry : entries) {
        // An entry without a source carries an invalid QVariant instead of a number. The handler
        // below tells the two apart by isValid, so an input id of 0 remains a real choice.
        picker->addItem(entry.text, entry.value ? QVariant::fromValue<qlonglong>(*entry.value) : QVariant());
        if (entry.value == current)
            chosen = picker->count() - 1;
    }
    picker->setCurrentIndex(chosen);
    // The entries stay (and with them the choice); only their words change.
    followLanguage(m_texts, field, [this, caption, picker, label, current] {
        caption->setText(m_texts.render(label));
        // The list is made again with the value the field was built with, not with the present
        // choice, so its rows line up with those added above while the inputs are unchanged. The
        // double bound covers lists of different length.
        const auto now = PresetActions::sourceEntries(current, m_session.inputs(), m_texts);
        for (int i = 0; i < picker->count() && i < int(now.size()); ++i)
            picker->setItemText(i, now[std::size_t(i)].text);
    });
    // activated comes from the user alone, so neither the initial selection nor new wording writes
    // to the store.
    connect(picker, &QComboBox::activated, this, [picker, choose = std::move(choose)](int index) {
        const QVariant data = picker->itemData(index);
        choose(data.isValid() ? std::optional<std::int64_t>(data.toLongLong()) : std::nullopt);
    });
    column->addWidget(picker);
    // The pickers are collected in the order of the bar: background first, then the enabled boxes.
    m_fields.push_back(picker);
    return field;
}

QWidget* PresetActionPanel::makeActionRow(int macroPlatz, const std::optional<Message>& hinweis)
{
    // The row wraps when the panel is narrow, so no button is ever cut off.
    auto* rowWidget = new QWidget(this);
    auto* row = new FlowRow(10, 8, rowWidget);

    auto* summary = new QWidget(rowWidget);
    auto* summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(0, 0, 0, 0);
    summaryRow->setSpacing(10);
    // Without a preset the preview gets an empty list of boxes, so the row keeps its shape beside
    // the prompt to choose one.
    auto* preview = new SuperSourcePreview(m_preset ? m_preset->boxes : std::vector<SuperSourceBox>{}, false,
                                           std::nullopt, summary);
    preview->setFixedSize(96, 54);
    summaryRow->addWidget(preview);
    QLabel* text = plainLabel(QString(), systemFont(12), Theme::textSecondary(), summary);
    followLanguage(m_texts, text, [this, text] {
        text->setText(m_preset ? PresetActions::beschreibung(*m_preset, m_animiert, m_texts)
                               : m_texts.text(QStringLiteral("Eine Vorlage auswählen.")));
    });
    summaryRow->addWidget(text);
    row->addWidget(summary);

    // Worked out once for both buttons, from the session's state while the row is being built.
    const bool enabled = m_preset && kannLaden(m_session);
    m_apply = worded(m_texts, new KitButton(QString(), PrimaryButtonStyle{Theme::accent(), false}, rowWidget),
                     QStringLiteral("Jetzt anwenden"));
    m_apply->setEnabled(enabled);
    connect(m_apply, &KitButton::clicked, this, [this] {
        // The assignment is computed at the click, so it includes sources chosen after the panel
        // was built.
        if (m_preset)
            m_actions.apply(*m_preset, PresetActions::currentAssignment(m_quellen, m_session, *m_preset));
    });
    row->addWidget(m_apply);

    auto* slotGroup = new QWidget(rowWidget);
    auto* slotRow = new QHBoxLayout(slotGroup);
    slotRow->setContentsMargins(0, 0, 0, 0);
    slotRow->setSpacing(6);
    slotRow->addWidget(
        worded(m_texts, plainLabel(QString(), systemFont(12), Theme::textSecondary(), slotGroup), QStringLiteral("Platz")));
    m_slot = new QSpinBox(slotGroup);
    // QSpinBox holds its value within this range, so the range must be set before the value: a
    // macroPlatz of 0 would show as 1, and 120 as 100.
    m_slot->setRange(1, 100);
    m_slot->setValue(macroPlatz);
    m_slot->setAlignment(Qt::AlignRight);
    m_slot->setMinimumWidth(64);
    m_slot->setFont(systemFont(13, QFont::Medium));
    // Connected after setValue, so the starting slot is not reported back as a change by the user.
    connect(m_slot, &QSpinBox::valueChanged, this, [this](int value) { m_actions.setMacroPlatz(value); });
    slotRow->addWidget(m_slot);
    row->addWidget(slotGroup);

    m_record = new KitButton(QString(), SecondaryButtonStyle{}, rowWidget);
    // The title depends on the preset and on whether it is animated, so it is built by
    // PresetActions and renewed with the language instead of being a fixed text.
    followLanguage(m_texts, m_record,
               [this] { m_record->setTitle(PresetActions::anlegenTitel(m_preset, m_animiert, m_texts)); });
    m_record->setEnabled(enabled);
    connect(m_record, &KitButton::clicked, this, [this] {
        if (m_preset)
            m_actions.record(*m_preset, m_slot->value(),
                             PresetActions::currentAssignment(m_quellen, m_session, *m_preset));
    });
    row->addWidget(m_record);

    if (hinweis) {
        // The note stands on the buttons' middle line, not at their top.
        auto* noteHolder = new QWidget(rowWidget);
        auto* noteColumn = new QVBoxLayout(noteHolder);
        noteColumn->setContentsMargins(0, 0, 0, 0);
        auto* note = plainLabel(QString(), systemFont(12), Theme::success(), noteHolder);
        // The message is captured by value: hinweis refers to a constructor argument that is gone
        // by the time the language changes.
        followLanguage(m_texts, note, [this, note, message = *hinweis] { note->setText(m_texts.render(message)); });
        // The object name lets the label be found with findChild, as no member points to it.
        note->setObjectName(QStringLiteral("hinweis"));
        noteColumn->addWidget(note, 0, Qt::AlignVCenter);
        // Centring needs spare height. The holder is made at least as high as the apply button, so
        // the text sits level with the button's title.
        noteHolder->setMinimumHeight(m_apply->sizeHint().height());
        row->addWidget(noteHolder);
    }
    return rowWidget;
}

// Replaces the preset's whole entry, or creates it at the first choice, so callers must pass a
// complete assignment and not just the changed field. The new table has to be set before sichern,
// which saves what the store holds. Requires a preset, which the source bar's handlers guarantee.
void PresetActionPanel::store(const PresetSourceAssignment& assignment)
{
    PresetSourceTable table = m_quellen.tabelle();
    table[m_preset->id] = assignment;
    m_quellen.setTabelle(std::move(table));
    m_quellen.sichern();
}

} // namespace velvorn
