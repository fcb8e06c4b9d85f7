/*
 * Shows one device's save, load, restore and reset controls, for a device type described by the
 * Kind parameter. User input changes the state and queues a rebuild, which makes all widgets again
 * from state and session, so no widget is patched in place. A restore or reset goes through start,
 * which claims the device in the shared writer registry, and run, which awaits the operation,
 * releases the claim and hands the report to the state for the next rebuild.
 */
#pragma once

#include "Concurrency/CancellationError.h"
#include "Project/ApplyReportView.h"
#include "Project/LoadedProjectHeader.h"
#include "Project/ProjectPanel.h"
#include "Project/ProjectPanelState.h"
#include "Project/ResetSection.h"
#include "Project/SectionChecklist.h"
#include "Session/GeraeteSchreiber.h"
#include "Text/FormatString.h"
#include "UI/DestructiveQuestion.h"
#include "UI/FocusHandOver.h"
#include "UI/KitButton.h"
#include "UI/PlainLabel.h"
#include "UI/ScrollIntoView.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QCheckBox>
#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>
#include <utility>
#include <vector>

namespace velvorn {

// The panel of one switcher or router on the project page. Its state belongs to its place
// on the page: choosing another device of the kind keeps it. It is built anew from the state
// and the session after every change of the state, and after a change of the device only
// where that changes what the panel shows (its name, connection and work): routes and
// labels coming and going build nothing. A change of language only changes its words. A
// restore or reset runs as a task that holds the panel only weakly, so it ends safely when
// the page goes away before it.
template <typename Kind>
class DeviceProjectPanel final : public QWidget {
public:
    using Session = typename Kind::Session;
    using State = ProjectPanelState<Kind>;

    DeviceProjectPanel(const Localization& texts, ProjectFileDialogs& dialogs, QWidget* parent = nullptr)
        : QWidget(parent), m_texts(texts), m_dialogs(dialogs)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        // The registry announces writers of any device; deviceChanged drops the news that changes
        // nothing shown here.
        QObject::connect(&GeraeteSchreiber::shared(), &GeraeteSchreiber::changed, this, [this] { deviceChanged(); });
    }

    void setSession(Session* session)
    {
        if (m_session == session)
            return;
        // Without this the panel would go on reacting to the device it no longer shows.
        if (m_session)
            QObject::disconnect(m_session, nullptr, this, nullptr);
        m_session = session;
        if (session)
            QObject::connect(session, &Session::changed, this, [this] { deviceChanged(); });
        // Built at once rather than queued, so the panel does not show the former device until the
        // next turn of the event loop.
        rebuild();
    }

    Session* session() const { return m_session; }
    const State& state() const { return m_state; }

private:
    // Builds the panel again from the state and the session.
    void rebuild()
    {
        // Cleared first, so that a change during the build can queue another one. A rebuild
        // already queued still runs after a direct call.
        m_rebuildPending = false;
        // The new panel is shown before the old one goes: the page never stands a turn
        // without it (it would lose its scroll position on the way), and the focus goes
        // straight from the one to the other.
        std::vector<QWidget*> old;
        // takeAt hands over the layout item, which is deleted here; the widget stays a visible
        // child of the panel until the loop further down.
        while (QLayoutItem* item = m_layout->takeAt(0)) {
            if (QWidget* widget = item->widget())
                old.push_back(widget);
            delete item;
        }
        QWidget* made = nullptr;
        // Records what the device looked like for this build; deviceChanged compares against it to
        // tell whether another is needed.
        m_built = m_session ? std::optional(shownDevice()) : std::nullopt;
        if (m_session) {
            made = new ProjectPanel(Kind::title(), m_session->displayName(), connected(), working(),
                                    m_state.message, m_state.report, makeContent(), m_texts);
            m_layout->addWidget(made);
            made->show();
        }
        for (QWidget* widget : old) {
            // The focus is handed over before hiding, since Qt moves it elsewhere when the focused
            // widget is hidden.
            if (made)
                m_focus.handOver(*widget, *made);
            widget->hide();
            // Deletion waits for the event loop because a rebuild can run inside a click of one of
            // these old buttons, as when a restore starts; the button must survive its own signal.
            widget->deleteLater();
        }
        // The request is used up here, so later rebuilds do not scroll the page again.
        reveal(std::exchange(m_reveal, Reveal::nothing));
    }

    // What the next rebuild brings into view, as it often stands below the visible part of
    // the page: the report of a restore or reset, the project just loaded, or the outcome of
    // a save or load.
    enum class Reveal { nothing, report, loaded, message };

    // Follows the part while the panel is built anew (a restore's end changes the device,
    // which rebuilds the panel again).
    void reveal(Reveal what)
    {
        if (what == Reveal::nothing)
            return;
        // A follower from an earlier request would compete for the scroll position, so it goes
        // first; the pointer is null if that one has already ended.
        delete m_revealing;
        // The callback looks the part up each time instead of keeping a pointer, as a rebuild in
        // between replaces the widget.
        m_revealing = scrollIntoViewWhenPlaced(*this, [this, what] { return revealed(what); });
    }

    QWidget* revealed(Reveal what) const
    {
        // The current panel is the last item in the layout; without a session the layout is empty
        // and there is nothing to reveal.
        QWidget* panel = m_layout->count() > 0 ? m_layout->itemAt(m_layout->count() - 1)->widget() : nullptr;
        if (!panel)
            return nullptr;
        switch (what) {
        case Reveal::nothing:
            break;
        case Reveal::report:
            return panel->findChild<ApplyReportView*>();
        case Reveal::loaded:
            // Found by object name, so the name given to the block in makeContent must stay the
            // same as this one.
            return panel->findChild<QWidget*>(QStringLiteral("loaded"));
        case Reveal::message:
            return panel->findChild<QLabel*>(QStringLiteral("message"));
        }
        return nullptr;
    }

    bool connected() const { return m_session && m_session->state().isConnected(); }
    // Also while anything else writes into the device.
    bool working() const { return m_state.isWorking || writer().has_value(); }
    std::optional<GeraeteSchreiber::Schreiber> writer() const
    {
        // Empty without a session, and also when nobody is writing into this device.
        return m_session ? GeraeteSchreiber::shared().schreiber(m_session->id()) : std::nullopt;
    }

    // What the panel shows of its device.
    struct ShownDevice {
        // Each field is part of the comparison that decides on a rebuild. Whatever else the panel
        // comes to show of its device has to be added here, or its changes will not be noticed.
        QString name;
        bool connected;
        bool working;
        // Kept beside `working` because the kind of writer matters too: if a project write gives
        // way to a transfer, `working` stays true but the transfer note must appear.
        std::optional<GeraeteSchreiber::Schreiber> writer;
        bool operator==(const ShownDevice&) const = default;
    };
    // Reads through m_session, so the callers check that there is one first.
    ShownDevice shownDevice() const { return {m_session->displayName(), connected(), working(), writer()}; }

    void deviceChanged()
    {
        // Compares name, connection and work with those of the last build. Without a session the
        // check is passed over and a rebuild clears the panel.
        if (m_session && m_built == shownDevice())
            return;
        scheduleRebuild();
    }

    void scheduleRebuild()
    {
        // Several changes within one turn of the event loop end in a single rebuild.
        if (m_rebuildPending)
            return;
        m_rebuildPending = true;
        // Queued so that the handler that asked for it, often a slot of a widget about to be
        // replaced, finishes first. Qt drops the call if the panel is destroyed before it runs.
        QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
    }

    static QWidget* divider()
    {
        auto* line = new QWidget;
        line->setFixedHeight(1);
        // A plain widget paints its palette's window colour only with this set.
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, Theme::border());
        line->setPalette(palette);
        return line;
    }

    KitButton* button(const char* name, const QString& german, ButtonStyle style, bool enabled,
                      std::function<void()> action)
    {
        // The button is made without text; the German text given to `worded` supplies it.
        auto* b = worded(m_texts, new KitButton(QString(), style), german);
        b->setObjectName(QString::fromLatin1(name));
        b->setEnabled(enabled);
        QObject::connect(b, &KitButton::clicked, this, [action = std::move(action)] { action(); });
        return b;
    }

    static QHBoxLayout* buttonRow(std::initializer_list<KitButton*> buttons)
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        for (KitButton* b : buttons)
            row->addWidget(b, 0, Qt::AlignVCenter);
        row->addStretch(1);
        return row;
    }

    std::vector<SectionChecklist::Item> items(const std::vector<typename Kind::Section>& sections) const
    {
        std::vector<SectionChecklist::Item> list;
        // The raw value identifies the section when the checklist reports the ticked ones; the
        // other two are for reading.
        for (const auto section : sections)
            list.push_back({rawValue(section), displayName(section), explanation(section)});
        return list;
    }

    // Makes a list of ticks tied to one set of sections in the state. `field` points to that set,
    // saveSections or applySections, so both lists share this code.
    QWidget* checklist(const char* caption, const std::vector<typename Kind::Section>& sections,
                       std::set<typename Kind::Section> State::*field)
    {
        auto* list = new SectionChecklist(QString::fromUtf8(caption), items(sections), State::rawValues(m_state.*field),
                                          [this, field](const QSet<QString>& raw) {
                                              // The ticks go back into the state, and the rebuild
                                              // then works out anew whether the save or apply
                                              // button is enabled: with the last tick gone it is
                                              // disabled.
                                              m_state.*field = State::sectionsOf(raw);
                                              scheduleRebuild();
                                          },
                                          m_texts);
        list->setObjectName(QString::fromUtf8(caption));
        return list;
    }

    // Builds everything below the panel's heading from the current state. It needs a session,
    // which rebuild makes sure of.
    QWidget* makeContent()
    {
        const PrimaryButtonStyle primary{Theme::accent(), false};
        // False while this panel works or any registered writer holds the device; it gates saving,
        // loading, restoring, discarding and resetting alike.
        const bool idle = !working();
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);

        // Only a transfer gets this explanation. During a project write the buttons are disabled
        // without it.
        if (writer() == GeraeteSchreiber::Schreiber::uebertragung) {
            QLabel* busy = worded(m_texts, plainLabel(QString(), systemFont(12), Theme::textSecondary()),
                                  QStringLiteral("In dieses Gerät wird gerade aus einem Simulator übertragen. "
                                                 "Zurückspielen und Zurücksetzen gehen wieder, sobald das fertig ist."));
            busy->setObjectName(QStringLiteral("transferRunning"));
            busy->setWordWrap(true);
            column->addWidget(busy);
        }

        const auto& all = Kind::sections();
        column->addWidget(checklist("Sichern:", {all.begin(), all.end()}, &State::saveSections));
        column->addLayout(buttonRow({
            button("save", QStringLiteral("Projekt sichern …"), primary,
                   connected() && !m_state.saveSections.empty() && idle,
                   [this] {
                       m_state.save(*m_session, m_dialogs, this, m_texts);
                       // The outcome is scrolled to only if saving left a message.
                       if (m_state.message)
                           m_reveal = Reveal::message;
                       scheduleRebuild();
                   }),
            button("load", QStringLiteral("Projekt laden …"), SecondaryButtonStyle{}, idle,
                   [this] {
                       // Loading is offered without a connection, as its button needs only `idle`.
                       // Success brings the loaded block into view, failure with a message the
                       // message, and anything else leaves the scroll position alone.
                       if (m_state.load(m_dialogs, this, m_texts))
                           m_reveal = Reveal::loaded;
                       else if (m_state.message)
                           m_reveal = Reveal::message;
                       scheduleRebuild();
                   }),
        }));

        if (m_state.loaded) {
            // A reference into the state, good for this build only; the button actions below do
            // not capture it, since discarding or loading replaces the record.
            const auto& record = *m_state.loaded;
            // One block, so that it can be brought into view as a whole once loaded.
            auto* loaded = new QWidget;
            loaded->setObjectName(QStringLiteral("loaded"));
            auto* block = new QVBoxLayout(loaded);
            block->setContentsMargins(0, 0, 0, 0);
            block->setSpacing(column->spacing());
            block->addWidget(divider());
            block->addWidget(new LoadedProjectHeader(record.deviceName, record.savedAt, m_session->displayName(), m_texts));
            if (Kind::showsMacroNote(record)) {
                QLabel* note = worded(m_texts, plainLabel(QString(), systemFont(11), Theme::textSecondary()),
                                      QStringLiteral("Macros sind in der Datei enthalten, lassen sich aber nicht "
                                                     "zurückspielen — der ATEM bietet dafür keine Schnittstelle. Sie "
                                                     "dienen nur als Nachweis, was gespeichert war."));
                note->setWordWrap(true);
                block->addWidget(note);
            }
            // Only sections the loaded file has are offered for restoring.
            block->addWidget(checklist("Zurückspielen:", record.availableSections(), &State::applySections));
            block->addLayout(buttonRow({
                button("apply", QStringLiteral("Ausgewähltes zurückspielen"), primary,
                       connected() && !m_state.applySections.empty() && idle, [this] { startApply(); }),
                button("discard", QStringLiteral("Verwerfen"), SecondaryButtonStyle{}, idle,
                       [this] {
                           // The click comes from a button inside the block that is to vanish, so
                           // the rebuild is queued.
                           m_state.discard();
                           scheduleRebuild();
                       }),
            }));
            column->addWidget(loaded);
        }

        column->addWidget(divider());
        // Resetting needs no loaded file, only a connected device that nobody is writing into.
        auto* reset = new ResetSection(QStringLiteral("Ursprungszustand"), Kind::resetExplanation(), Kind::resetButton(),
                                       connected() && idle, [this] { askReset(); }, m_texts);
        reset->button()->setObjectName(QStringLiteral("reset"));
        // Decided at compile time, so a kind without a routing reset gets the section alone, with
        // no check box.
        if constexpr (Kind::hasRoutingReset) {
            auto* block = new QWidget;
            auto* blockLayout = new QVBoxLayout(block);
            blockLayout->setContentsMargins(0, 0, 0, 0);
            blockLayout->setSpacing(8);
            blockLayout->addWidget(reset);
            auto* routing = worded(m_texts, new QCheckBox,
                                   QStringLiteral("Routing ebenfalls auf 1:1 setzen (Ausgang 1 ← Eingang 1 …)"));
            routing->setObjectName(QStringLiteral("resetRouting"));
            routing->setFont(systemFont(12));
            // Ticked before the signal is connected. The other way round, a ticked state would
            // emit toggled during each build and queue the next rebuild without end.
            routing->setChecked(m_state.resetRouting);
            setTextColor(routing, m_state.resetRouting ? Theme::accent() : Theme::textSecondary());
            QObject::connect(routing, &QCheckBox::toggled, this, [this](bool ticked) {
                m_state.resetRouting = ticked;
                // The rebuild gives the text its new colour, the accent while ticked.
                scheduleRebuild();
            });
            blockLayout->addWidget(routing);
            column->addWidget(block);
        } else {
            column->addWidget(reset);
        }
        return content;
    }

    void askReset()
    {
        DestructiveQuestion alert(
            m_texts.text(Kind::alertTitle()),
            formatted(m_texts.text(Kind::alertMessage(m_state.resetRouting)), {m_session->displayName()}),
            m_texts.text(QStringLiteral("Abbrechen")), m_texts.text(QStringLiteral("Zurücksetzen")), this);
        // exec runs an event loop of its own, so the session may go or another writer may begin
        // while the question is open. That is why startReset and start check again after the
        // answer.
        alert.exec();
        if (alert.confirmed())
            startReset();
    }

    void startApply()
    {
        if (!m_state.loaded || !m_session)
            return;
        // Copies, so that a later discard, load or change of ticks does not alter the restore
        // already running.
        const auto record = *m_state.loaded;
        const auto sections = m_state.applySections;
        start([record, sections](Session& session) { return session.apply(record, sections); });
    }

    void startReset()
    {
        if (!m_session)
            return;
        // The choice is fixed here for the whole run; the box may change while the reset is under
        // way.
        const bool withRouting = m_state.resetRouting;
        start([withRouting](Session& session) { return Kind::reset(session, withRouting); });
    }

    // One writer at a time per device, whichever page or sheet started it.
    void start(std::function<QCoro::Task<ProjectApplyReport>(Session&)> operation)
    {
        // beginnt claims the device and start stops if the claim is refused. Each successful claim
        // is matched by the endet call in run.
        if (!m_session || !GeraeteSchreiber::shared().beginnt(m_session->id(), GeraeteSchreiber::Schreiber::projekt))
            return;
        m_state.isWorking = true;
        // Rebuilt directly, so the buttons are already disabled when the operation takes its first
        // steps.
        rebuild();
        // QCoro starts the task at once and lets it run on after the returned object is dropped.
        run(QPointer<DeviceProjectPanel>(this), QPointer<Session>(m_session), std::move(operation));
    }

    // Static and given weak pointers, so nothing after the wait depends on the panel still
    // existing. `operation` is taken by value: it lives in the coroutine's frame, and with it the
    // record and sections it captured, until the task ends.
    static QCoro::Task<void> run(QPointer<DeviceProjectPanel> panel, QPointer<Session> session,
                                 std::function<QCoro::Task<ProjectApplyReport>(Session&)> operation)
    {
        // Read before the wait, because the session may be gone afterwards and the release still
        // needs the id.
        const QUuid device = session->id();
        std::optional<ProjectApplyReport> report;
        try {
            report = co_await operation(*session);
        } catch (const CancellationError&) {
            // The session went away; nothing is left to show it on.
        }
        // Released before looking at the panel: if the page has gone, the device would otherwise
        // stay claimed and refuse every later writer.
        GeraeteSchreiber::shared().endet(device);
        if (!panel)
            co_return;
        panel->m_state.isWorking = false;
        // Empty after a cancellation; then the panel only becomes idle again and nothing is
        // scrolled to.
        if (report) {
            panel->m_state.report = std::move(*report);
            panel->m_reveal = Reveal::report;
        }
        // Queued, so it joins a rebuild already asked for by the device's own changes.
        panel->scheduleRebuild();
    }

    // Both references are borrowed and have to outlive the panel.
    const Localization& m_texts;
    ProjectFileDialogs& m_dialogs;
    // Turns null by itself when the session is destroyed, which is why the methods test it before
    // use.
    QPointer<Session> m_session;
    State m_state;
    QVBoxLayout* m_layout = nullptr;
    bool m_rebuildPending = false;
    // What the panel shown now was built from.
    std::optional<ShownDevice> m_built;
    Reveal m_reveal = Reveal::nothing;
    // The follower for the current scroll request, if one is still alive.
    QPointer<QObject> m_revealing;
    FocusKeeper m_focus;
};

} // namespace velvorn
