/*
 * Turns the collected states of switchers, routers, button panels and recorders into translated
 * text tables, and into one summary line per table. build and summary walk the devices in the same
 * order and share the title functions, so lines and tables correspond. Each table function fills
 * its columns, rows and note from the passed sources alone, without asking a device. A change to
 * the order, or to what makes up a row, has to be made in both walks.
 */
#include "Report/ReportBuilder.h"

#include "Sprache/CountText.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"
#include "Text/OneBasedNumber.h"
#include "Text/Whitespace.h"


#include <algorithm>
#include <map>

namespace velvorn {

namespace {

const QString dash = QStringLiteral("—");
const QString separator = QStringLiteral(" · ");
// This and the next are German lookup texts that pass through Texts at each use; dash and
// separator go into the output as they are.
const QString notConnectedNote = QStringLiteral("Nicht verbunden — für dieses Gerät liegen keine Daten vor.");
const QString simulatorText = QStringLiteral("Simulator — Planung, kein Gerät");

QString number(std::int64_t value) { return QString::number(value); }

// The texts of one build, in the chosen language.
class Texts {
public:
    explicit Texts(const Localization& localization) : m_localization(localization) {}

    QString operator()(const QString& german) const { return m_localization.text(german); }
    // Looks the pattern up first and fills it in afterwards, so the lookup sees the German text
    // with its placeholders and not a finished sentence with a device name in it.
    QString format(const QString& german, const QStringList& arguments) const
    {
        return formatted(m_localization.text(german), arguments);
    }

private:
    // Held by reference: a Texts must not outlive its Localization. build and summary keep it as a
    // local.
    const Localization& m_localization;
};

// A name made up only of white space counts as missing, because oneLine reduces it to an empty
// text, and the cell shows a dash.
QString cellValue(const QString& name)
{
    const QString line = ReportBuilder::oneLine(name);
    return line.isEmpty() ? dash : line;
}

// Joins extra and place with the separator, or gives the place alone when extra is blank. For a
// simulated device the simulator text takes the place of the host.
QString deviceSubtitle(const Texts& L, const QString& host, const QString& extra, bool simulated)
{
    const QString e = ReportBuilder::oneLine(extra);
    const QString place = simulated ? L(simulatorText) : host;
    return e.isEmpty() ? place : e + separator + place;
}

// A missing connection outranks an empty table, since emptiness says nothing about a device that
// was not reached. The caller passes nothingLoaded in German; it is translated here.
std::optional<QString> deviceNote(const Texts& L, bool connected, bool empty, const QString& nothingLoaded)
{
    if (!connected)
        return L(notConnectedNote);
    if (empty)
        return L(nothingLoaded);
    return std::nullopt;
}

ReportColumn column(QString title, double weight, ReportAlignment alignment = ReportAlignment::left)
{
    return {std::move(title), weight, alignment};
}

QString portTypeName(const Texts& L, SwitcherPortType type)
{
    // The switch has no default; unknown, and any value outside the enumeration, leaves it and
    // reaches the common return below.
    switch (type) {
    case SwitcherPortType::external: return L(QStringLiteral("Eingang"));
    case SwitcherPortType::black: return L(QStringLiteral("Schwarz"));
    case SwitcherPortType::colorBars: return L(QStringLiteral("Farbbalken"));
    case SwitcherPortType::colorGenerator: return L(QStringLiteral("Farbgenerator"));
    case SwitcherPortType::mediaPlayerFill: return L(QStringLiteral("Media Player"));
    case SwitcherPortType::mediaPlayerCut: return L(QStringLiteral("Media Player (Key)"));
    case SwitcherPortType::superSource: return L(QStringLiteral("SuperSource"));
    case SwitcherPortType::meOutput: return L(QStringLiteral("Ausgang (ME)"));
    case SwitcherPortType::auxOutput: return L(QStringLiteral("Ausgang (Aux)"));
    case SwitcherPortType::keyCutOutput: return L(QStringLiteral("Ausgang (Key-Cut)"));
    case SwitcherPortType::multiview: return L(QStringLiteral("Ausgang (Multiview)"));
    case SwitcherPortType::audioMonitor: return L(QStringLiteral("Audio-Monitor"));
    case SwitcherPortType::externalDirect: return L(QStringLiteral("Eingang (direkt)"));
    case SwitcherPortType::unknown: break;
    }
    return L(QStringLiteral("unbekannt"));
}

// An output without a lock entry and an unlocked one both give a dash. The word for unknown is
// kept for an entry whose state is none of the three named ones.
QString lockText(const Texts& L, const VideohubLockTable& locks, std::int64_t output)
{
    const auto found = lockOf(locks, output);
    if (!found)
        return dash;
    switch (*found) {
    case VideohubLockState::unlocked: return dash;
    case VideohubLockState::ownedByUs: return L(QStringLiteral("von dieser App"));
    case VideohubLockState::lockedByOther: return L(QStringLiteral("von anderer Stelle"));
    case VideohubLockState::other: break;
    }
    return L(QStringLiteral("unbekannt"));
}

QString transportText(const Texts& L, const QString& status)
{
    // Built once, at the first call. It holds the German words and not translations, which are
    // looked up on each use, so a later change of language still takes effect.
    static const std::map<QString, QString> known{
        {QStringLiteral("preview"), QStringLiteral("Vorschau")},
        {QStringLiteral("stopped"), QStringLiteral("Angehalten")},
        {QStringLiteral("play"), QStringLiteral("Spielt ab")},
        {QStringLiteral("forward"), QStringLiteral("Vorlauf")},
        {QStringLiteral("rewind"), QStringLiteral("Rücklauf")},
        {QStringLiteral("jog"), QStringLiteral("Einzelbild")},
        {QStringLiteral("shuttle"), QStringLiteral("Schnelllauf")},
        {QStringLiteral("record"), QStringLiteral("Nimmt auf")},
    };
    if (status.isEmpty())
        return dash;
    // The lookup ignores case. A status that is not in the table is shown untranslated, in the
    // spelling it came in.
    const auto found = known.find(status.toLower());
    return found == known.end() ? status : L(found->second);
}

// Leftover seconds are cut off, not rounded: 7325 gives 2 hours and, from the remaining 125
// seconds, 2 minutes, while 3599 gives 59 min. From 1 to 59 seconds the text is 0 min; zero and
// negative values give a dash.
QString restzeitText(const Texts& L, std::int64_t seconds)
{
    if (seconds < 1)
        return dash;
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds % 3600 / 60;
    if (seconds >= 3600)
        return L.format(QStringLiteral("%1$@ h %2$@ min"), {number(hours), number(minutes)});
    return L.format(QStringLiteral("%@ min"), {number(minutes)});
}

// Sorts a copy and leaves the snapshot as it is. The sort is stable, so labels with the same index
// keep the order in which they came.
std::vector<VideohubPortLabel> sortedByIndex(const ChunkedList<VideohubPortLabel>& list)
{
    std::vector<VideohubPortLabel> labels = list.toVector();
    std::stable_sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    return labels;
}

// The title functions from here on serve both the table and its summary line, so a change of
// wording reaches both.
QString switcherTitle(const Texts& L, const QString& name)
{
    return L.format(QStringLiteral("ATEM „%@“ — Ein- und Ausgänge"), {name});
}
QString labelTitle(const Texts& L, const QString& name)
{
    return L.format(QStringLiteral("Videohub „%@“ — Beschriftung"), {name});
}
QString routingTitle(const Texts& L, const QString& name)
{
    return L.format(QStringLiteral("Videohub „%@“ — Routing"), {name});
}
QString panelTitle(const Texts& L, const QString& name)
{
    return L.format(QStringLiteral("Smart Control „%@“ — Tastenbelegung"), {name});
}
QString recorderTitle(const Texts& L) { return L(QStringLiteral("HyperDeck — Geräte und Einschübe")); }

ReportTable inputTable(const Texts& L, const ReportSwitcher& atem)
{
    ReportTable table;
    table.title = switcherTitle(L, ReportBuilder::oneLine(atem.displayName));
    table.subtitle = deviceSubtitle(L, atem.host, atem.productName, atem.simulated);
    table.note = deviceNote(L, atem.connected, atem.inputs.empty(), QStringLiteral("Keine Eingänge geladen."));
    table.columns = {column(L(QStringLiteral("Nr.")), 0.7, ReportAlignment::right),
                     column(L(QStringLiteral("Name (lang)")), 4.0), column(L(QStringLiteral("Kurz")), 1.2),
                     column(L(QStringLiteral("Art")), 2.4), column(L(QStringLiteral("Signal")), 1.0)};
    // Rows keep the order of the source list. The number shown is the input's id as it stands,
    // whereas portNames identifies the same inputs by their position.
    for (const SwitcherInput& input : atem.inputs)
        table.rows.push_back({number(input.id), cellValue(input.longName), cellValue(input.shortName),
                              portTypeName(L, input.portType),
                              L(input.isSignalPresent ? QStringLiteral("ja") : QStringLiteral("nein"))});
    return table;
}

ReportTable labelTable(const Texts& L, const ReportRouter& router)
{
    const VideohubSnapshot& snapshot = router.snapshot;
    ReportTable table;
    table.title = labelTitle(L, ReportBuilder::oneLine(router.displayName));
    // The device data is optional; without it the model is empty and the subtitle shows only the
    // place.
    table.subtitle = deviceSubtitle(L, router.host, snapshot.device ? snapshot.device->modelName : QString(),
                                    router.simulated);
    table.columns = {column(L(QStringLiteral("Nr.")), 0.7, ReportAlignment::right),
                     column(L(QStringLiteral("Eingang")), 4.0),
                     column(L(QStringLiteral("Nr.")), 0.7, ReportAlignment::right),
                     column(L(QStringLiteral("Ausgang")), 4.0)};
    // Inputs and outputs are sorted separately and then set side by side by rank, not by matching
    // index: with inputs 0 and 2 and outputs 0 and 1, the second row holds input 2 next to output
    // 1.
    const auto inputs = sortedByIndex(snapshot.inputLabels);
    const auto outputs = sortedByIndex(snapshot.outputLabels);
    // The longer list sets the number of rows. With 3 inputs and 5 outputs, the last two rows keep
    // their two input cells empty, without a dash.
    const std::size_t count = std::max(inputs.size(), outputs.size());
    for (std::size_t k = 0; k < count; ++k) {
        std::vector<QString> row(4);
        if (k < inputs.size()) {
            row[0] = oneBasedNumber(inputs[k].index);
            row[1] = cellValue(inputs[k].label);
        }
        if (k < outputs.size()) {
            row[2] = oneBasedNumber(outputs[k].index);
            row[3] = cellValue(outputs[k].label);
        }
        table.rows.push_back(std::move(row));
    }
    // Set last, because only the finished rows tell whether there was anything to show.
    table.note = deviceNote(L, router.connected, table.rows.empty(), QStringLiteral("Keine Beschriftungen geladen."));
    return table;
}

ReportTable routingTable(const Texts& L, const ReportRouter& router)
{
    const VideohubSnapshot& snapshot = router.snapshot;
    ReportTable table;
    table.title = routingTitle(L, ReportBuilder::oneLine(router.displayName));
    table.subtitle = L(router.simulated ? simulatorText : QStringLiteral("Welcher Eingang auf welchem Ausgang liegt."));
    table.columns = {column(L(QStringLiteral("Ausgang")), 0.9, ReportAlignment::right),
                     column(L(QStringLiteral("Ausgangsname")), 3.5),
                     column(L(QStringLiteral("Eingang")), 0.9, ReportAlignment::right),
                     column(L(QStringLiteral("Eingangsname")), 3.5), column(L(QStringLiteral("Sperre")), 1.4)};
    // emplace keeps the entry that is already there, so of several labels with one index the first
    // counts; the routes below follow the same rule.
    std::map<std::int64_t, QString> inputNames;
    for (const VideohubPortLabel& label : snapshot.inputLabels)
        inputNames.emplace(label.index, label.label);
    std::map<std::int64_t, std::int64_t> routes;
    for (const VideohubRoute& route : snapshot.routes)
        routes.emplace(route.output, route.input);
    // The output labels decide the rows: a route whose output has no label does not appear, and a
    // labelled output without a route gets dashes for its input.
    for (const VideohubPortLabel& output : sortedByIndex(snapshot.outputLabels)) {
        const auto route = routes.find(output.index);
        QString input = dash;
        QString inputName = dash;
        if (route != routes.end()) {
            input = oneBasedNumber(route->second);
            // The input may have no label; its number is still shown then, with a dash as the
            // name.
            const auto name = inputNames.find(route->second);
            inputName = cellValue(name == inputNames.end() ? QString() : name->second);
        }
        table.rows.push_back({oneBasedNumber(output.index), cellValue(output.label), input, inputName,
                              lockText(L, snapshot.locks, output.index)});
    }
    table.note = deviceNote(L, router.connected, table.rows.empty(), QStringLiteral("Kein Routing geladen."));
    return table;
}

// The names of the router ports a panel switches: of the first connected router at the
// panel's router address, else of the first connected switcher there (by input position).
std::map<std::int64_t, QString> portNames(const ReportSources& sources, const ReportPanel& panel)
{
    const QString& address = panel.snapshot.router.address;
    std::map<std::int64_t, QString> names;
    for (const ReportRouter& router : sources.videohubs) {
        // An unconnected router is passed over and does not end the search, so a later connected
        // one with the same host can still supply the names.
        if (router.host != address || !router.connected)
            continue;
        for (const VideohubPortLabel& label : router.snapshot.inputLabels)
            names.emplace(label.index, label.label);
        // Returns even when this router has no input labels; the switchers are consulted only if
        // no connected router matched.
        return names;
    }
    for (const ReportSwitcher& atem : sources.atems) {
        if (atem.host != address || !atem.connected)
            continue;
        // The key is the position counted from 0, not the input's id: the third input in the list
        // names port 2, whatever its id is.
        for (std::size_t i = 0; i < atem.inputs.size(); ++i)
            names.emplace(static_cast<std::int64_t>(i), atem.inputs[i].longName);
        return names;
    }
    // Reached when no connected device has the address. With the empty map, portCell shows bare
    // port numbers.
    return names;
}

QString routerSubtitle(const Texts& L, const ReportPanel& panel)
{
    if (panel.simulated)
        return L(simulatorText);
    const PanelRouterLink& router = panel.snapshot.router;
    // The panel's host and the router's address are tested separately, because either can be
    // missing alone. Without an address the port is left out as well.
    const QString routerPart = router.address.isEmpty()
                                   ? L(QStringLiteral("Router unbekannt"))
                                   : QStringLiteral("Router ") + router.address + u':' + number(router.port);
    return QStringLiteral("Panel ") + (panel.host.isEmpty() ? dash : panel.host) + separator + routerPart;
}

// Returns German text, unlike portTypeName, and leaves the translation to the caller; buttonTable
// passes it through L.
QString buttonKindText(PanelButtonKind kind)
{
    switch (kind) {
    case PanelButtonKind::source: return QStringLiteral("Quelle");
    case PanelButtonKind::destination: return QStringLiteral("Ziel");
    case PanelButtonKind::other: break;
    }
    return QStringLiteral("Unbekannt");
}

// A negative port gives a dash, while 0 is an ordinary port. Without a known name the cell holds
// the number alone, so the assignment stays visible when the router cannot be asked.
QString portCell(const std::map<std::int64_t, QString>& names, std::int64_t port)
{
    if (port < 0)
        return dash;
    const auto name = names.find(port);
    if (name == names.end() || name->second.isEmpty())
        return oneBasedNumber(port);
    return oneBasedNumber(port) + QStringLiteral(" — ") + name->second;
}

ReportTable buttonTable(const Texts& L, const ReportSources& sources, const ReportPanel& panel)
{
    ReportTable table;
    table.title = panelTitle(L, ReportBuilder::oneLine(panel.displayName));
    table.subtitle = routerSubtitle(L, panel);
    table.note = deviceNote(L, panel.connected, panel.snapshot.buttons.empty(), QStringLiteral("Keine Tasten geladen."));
    table.columns = {column(L(QStringLiteral("Taste")), 0.8, ReportAlignment::right),
                     column(L(QStringLiteral("Art")), 1.2),
                     column(QStringLiteral("SDI A"), 2.5),
                     column(QStringLiteral("SDI B"), 2.5),
                     column(QStringLiteral("SDI C"), 2.5),
                     column(QStringLiteral("SDI D"), 2.5)};
    // Looked up once per panel and shared by the port cells of all its buttons.
    const auto names = portNames(sources, panel);
    for (const PanelButton& button : panel.snapshot.buttons)
        table.rows.push_back({oneBasedNumber(button.index), L(buttonKindText(button.kind)), portCell(names, button.portA),
                              portCell(names, button.portB), portCell(names, button.portC),
                              portCell(names, button.portD)});
    return table;
}

// Each way out has to leave six cells, matching the columns of recorderTable: two for the names,
// one for the state and three for the slot. A return that adds fewer would break the rule that a
// row has one text per column.
std::vector<QString> recorderRow(const Texts& L, const ReportRecorder& recorder)
{
    std::vector<QString> row{cellValue(recorder.displayName), cellValue(recorder.dateiKuerzel)};
    if (!recorder.connected) {
        // A simulated recorder that is not connected is named as simulated, so it does not look
        // like a device that failed to answer.
        row.push_back(L(recorder.simulated ? QStringLiteral("Simuliert") : QStringLiteral("nicht verbunden")));
        row.insert(row.end(), {dash, dash, dash});
        return row;
    }
    row.push_back(transportText(L, recorder.snapshot.transport.status));
    const auto slot = recorder.snapshot.activeSlot();
    // A connected recorder may have no active slot; its state is still shown, and only the three
    // slot cells become dashes.
    if (!slot) {
        row.insert(row.end(), {dash, dash, dash});
        return row;
    }
    row.insert(row.end(), {number(slot->id), cellValue(slot->volumeName), restzeitText(L, slot->recordingTime)});
    return row;
}

ReportTable recorderTable(const Texts& L, const ReportSources& sources)
{
    ReportTable table;
    table.title = recorderTitle(L);
    // Without an occasion the subtitle stays unset instead of becoming an empty text, because
    // ReportTable counts an empty subtitle as present.
    if (!sources.hyperDeckOccasion.isEmpty())
        table.subtitle = L.format(QStringLiteral("Anlass: %@"), {ReportBuilder::oneLine(sources.hyperDeckOccasion)});
    const bool anyConnected = std::any_of(sources.hyperDecks.begin(), sources.hyperDecks.end(),
                                          [](const ReportRecorder& r) { return r.connected; });
    // The note appears only if no recorder at all is connected. In a mixed list, the state column
    // of each row tells which ones are missing.
    if (!anyConnected)
        table.note = L(notConnectedNote);
    table.columns = {column(L(QStringLiteral("Gerät")), 2.5), column(L(QStringLiteral("Kürzel")), 1.0),
                     column(L(QStringLiteral("Zustand")), 1.5),
                     column(L(QStringLiteral("Einschub")), 1.0, ReportAlignment::right),
                     column(L(QStringLiteral("Datenträger")), 2.0),
                     column(L(QStringLiteral("Noch aufnehmbar")), 1.5, ReportAlignment::right)};
    for (const ReportRecorder& recorder : sources.hyperDecks)
        table.rows.push_back(recorderRow(L, recorder));
    return table;
}

} // namespace

// Joins text into one line: each run of white space becomes a single blank, and none remains at
// either end. A blank is only remembered when met and is written once another character follows,
// so one at the end is dropped.
QString ReportBuilder::oneLine(const QString& text)
{
    QString result;
    bool pendingBlank = false;
    // Works on whole code points, so a character that takes two UTF-16 units, such as an emoji, is
    // tested and copied in one piece.
    for (const char32_t c : text.toUcs4()) {
        if (isWhitespaceOrNewline(c)) {
            // Stays false while the result is empty, which drops leading white space. For a blank,
            // A, two blanks and B, the result is A, one blank and B.
            pendingBlank = !result.isEmpty();
            continue;
        }
        if (pendingBlank)
            result += u' ';
        pendingBlank = false;
        result += QString::fromUcs4(&c, 1);
    }
    return result;
}

// Puts the tables in device order: switchers, then for each router its labels followed by its
// routing, then panels, then recorders. Unconnected devices get their table too, with a note.
Report ReportBuilder::build(const ReportSources& sources, const Localization& texts)
{
    const Texts L(texts);
    Report report;
    for (const ReportSwitcher& atem : sources.atems)
        report.tables.push_back(inputTable(L, atem));
    for (const ReportRouter& router : sources.videohubs) {
        report.tables.push_back(labelTable(L, router));
        report.tables.push_back(routingTable(L, router));
    }
    for (const ReportPanel& panel : sources.panels)
        report.tables.push_back(buttonTable(L, sources, panel));
    // All recorders share one table, and without recorders there is none. If the other lists are
    // empty as well, the report has no tables.
    if (!sources.hyperDecks.empty())
        report.tables.push_back(recorderTable(L, sources));
    // Local time, taken once the tables are complete.
    report.generated = QDateTime::currentDateTime();
    return report;
}

// Gives one line per table that build would make from the same sources, but computes the counts
// directly from the lists and builds no tables.
std::vector<ReportSummaryLine> ReportBuilder::summary(const ReportSources& sources, const Localization& texts)
{
    const Texts L(texts);
    std::vector<ReportSummaryLine> lines;
    // The count enters the text only for a connected device; otherwise the line says that it is
    // not connected, whatever the list holds.
    const auto add = [&](const QString& title, std::size_t count, const CountWording& things, bool connected) {
        const QString text = connected ? L.format(QStringLiteral("%1$@: %2$@"),
                                                  {title, countText(std::int64_t(count), things, texts)})
                                       : L.format(QStringLiteral("%@: nicht verbunden"), {title});
        // Each call makes new ids, so lines from two summaries cannot be matched by id.
        lines.push_back({QUuid::createUuid(), text, connected});
    };
    for (const ReportSwitcher& atem : sources.atems)
        add(switcherTitle(L, atem.displayName), atem.inputs.size(),
            {QStringLiteral("1 Eintrag"), QStringLiteral("%@ Einträge")}, atem.connected);
    for (const ReportRouter& router : sources.videohubs) {
        const VideohubSnapshot& snapshot = router.snapshot;
        // The larger of the two sizes is the number of rows labelTable makes, since it fills up
        // the shorter side.
        add(labelTitle(L, router.displayName), std::max(snapshot.inputLabels.size(), snapshot.outputLabels.size()),
            {QStringLiteral("1 Zeile"), QStringLiteral("%@ Zeilen")}, router.connected);
        // Counts output labels and not routes, because routingTable makes one row per labelled
        // output.
        add(routingTitle(L, router.displayName), snapshot.outputLabels.size(),
            {QStringLiteral("1 Ausgang"), QStringLiteral("%@ Ausgänge")}, router.connected);
    }
    for (const ReportPanel& panel : sources.panels)
        add(panelTitle(L, panel.displayName), panel.snapshot.buttons.size(),
            {QStringLiteral("1 Taste"), QStringLiteral("%@ Tasten")}, panel.connected);
    if (!sources.hyperDecks.empty()) {
        // Counts the connected recorders, not the table's rows: with three recorders of which two
        // are connected, the count is 2, while the table still has three rows. If none is
        // connected, the line takes the not-connected wording.
        const auto connected = static_cast<std::size_t>(std::count_if(
            sources.hyperDecks.begin(), sources.hyperDecks.end(), [](const ReportRecorder& r) { return r.connected; }));
        add(recorderTitle(L), connected,
            {QStringLiteral("1 verbundenes Gerät"), QStringLiteral("%@ verbundene Geräte")}, connected >= 1);
    }
    return lines;
}

} // namespace velvorn
