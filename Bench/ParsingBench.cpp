// Receiving cost of the three text protocols, per received line, beside a floor measured
// in the same run over the same text: a bare "\n\n" scan for the block format of routers
// and panels (for a router's whole state, whose labels go beyond ASCII, decoding the same
// bytes and that scan), a bare line split for the recorder. A ratio that stays flat from
// 1,000 to 100,000 lines is linear. The receiving path is the connections' own one without
// the socket: UTF-8 decoding of 1,460-byte pieces, cutting, merging into the shared
// snapshot and at most one event per piece. The clip list's floor starts from the received
// bytes as its receiving path does: decoding them and splitting the text into lines.
//
// The process runs with the allocator settings of the application (see BenchMain), so that
// what fresh memory costs the program is measured as it runs; rows that say "fresh memory"
// also give freed memory back to the system before each round.
//
//   bench_parsing [part of an input name [line count]]

#include "BlockProtocol/BlockReader.h"
#include "HyperDeck/HyperDeckClientEvent.h"
#include "HyperDeck/HyperDeckProtocol.h"
#include "Net/Utf8StreamDecoder.h"
#include "Panel/PanelClient.h"
#include "SharedSnapshot.h"
#include "Support/Bench.h"
#include "Videohub/VideohubClient.h"
#include "Videohub/VideohubProtocol.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

using namespace velvorn;

namespace {

using Clock = std::chrono::steady_clock;

constexpr qsizetype kPiece = 1460; // one TCP segment

std::vector<QByteArray> pieces(const QByteArray& text, qsizetype size)
{
    std::vector<QByteArray> result;
    for (qsizetype at = 0; at < text.size(); at += size)
        result.push_back(text.mid(at, size));
    return result;
}

// The best of several runs, in nanoseconds: the least disturbed one. `prepare` runs
// before each, untimed.
double bestNanoseconds(const std::function<void()>& run, const std::function<void()>& prepare = {})
{
    double best = 1e300;
    const auto began = Clock::now();
    for (int round = 0; round < 7 || (round < 200 && Clock::now() - began < std::chrono::milliseconds(300)); ++round) {
        if (prepare)
            prepare();
        const auto start = Clock::now();
        run();
        best = std::min(best, double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count()));
        if (Clock::now() - began > std::chrono::seconds(20))
            break;
    }
    return best;
}

// The consumer of the events. A session keeps the latest announced snapshot until the
// next event, so the next merge must not change that one in place; a consumer that only
// reads what it needs lets it go, and the merge changes the one snapshot in place. Both
// are measured.
bool g_listenerKeeps = true;

template <typename Event>
struct Listener {
    Event latest;
    std::size_t events = 0;
    void take(Event event)
    {
        if (g_listenerKeeps)
            latest = std::move(event);
        ++events;
    }
};

// The block format's receiving path: decode, cut at block ends, merge the state blocks of
// one piece in one go, announce once. Without `merge`, only decoding and cutting.
template <typename Snapshot, typename Event, bool merge = true>
std::size_t receiveBlocks(const std::vector<QByteArray>& received)
{
    Utf8StreamDecoder decoder;
    BlockReader reader;
    SharedSnapshot<Snapshot, std::vector<VideohubBlock>> snapshot;
    Listener<Event> listener;
    for (const QByteArray& bytes : received) {
        BlockRead read = reader.read(decoder.decode(bytes));
        if (read.stateBlocks.empty())
            continue;
        if (!merge) {
            listener.events += read.stateBlocks.size();
            continue;
        }
        snapshot.apply(std::move(read.stateBlocks));
        listener.take(Event::snapshotChanged(snapshot.share()));
    }
    return listener.events;
}

// The recorder's receiving path: decode, read responses as they arrive, merge those of one
// piece in one go, announce once per piece when something changed.
struct ReplyReceiver {
    Utf8StreamDecoder decoder;
    HyperDeckResponseReader reader;
    SharedSnapshot<HyperDeckSnapshot, std::vector<HyperDeckResponse>> snapshot;
    Listener<HyperDeckClientEvent> listener;

    void take(const QByteArray& bytes)
    {
        const std::vector<HyperDeckResponse> responses = reader.feed(decoder.decode(bytes));
        const bool merges = std::any_of(responses.begin(), responses.end(), [](const HyperDeckResponse& response) {
            return HyperDeckSnapshot::mergesCode(response.code);
        });
        if (merges && snapshot.apply(responses))
            listener.take(HyperDeckClientEvent::snapshotChanged(snapshot.share()));
    }
};

std::size_t receiveReplies(const std::vector<QByteArray>& received)
{
    ReplyReceiver receiver;
    for (const QByteArray& bytes : received)
        receiver.take(bytes);
    return receiver.listener.events;
}

// Floors: the least a receiver does with the text.
std::size_t scanBlockEnds(const QString& text)
{
    std::size_t count = 0;
    for (qsizetype at = text.indexOf(u"\n\n"); at >= 0; at = text.indexOf(u"\n\n", at + 2))
        ++count;
    return count;
}

// The same for the bytes as received: decoding them is part of the least a receiver does.
std::size_t decodeAndScanBlockEnds(const QByteArray& bytes)
{
    return scanBlockEnds(QString::fromUtf8(bytes));
}

std::size_t splitLines(const QString& text)
{
    return std::size_t(text.split(u'\n').size());
}

std::size_t decodeAndSplitLines(const QByteArray& bytes)
{
    return splitLines(QString::fromUtf8(bytes));
}

// Gives the memory freed so far back to the system, so that the next round pays for fresh
// pages as a program does when a large list first arrives; otherwise the allocator may keep
// some of what an earlier round freed, which leaves out part of that cost. Where the system
// is slow to hand out pages, this cost outweighs the code on both sides of the ratio.
void giveBackFreedMemory()
{
    malloc_trim(0);
}

struct Input {
    QString name;
    std::function<QByteArray()> text;
    qsizetype lines = 0;
    std::function<std::size_t(const std::vector<QByteArray>&)> receive;
    std::function<std::size_t(const QString&)> floor;
    qsizetype pieceSize = kPiece;
    // A floor that starts from the received bytes instead of the decoded text.
    std::function<std::size_t(const QByteArray&)> bytesFloor = {};
    // Every round, receiving and floor alike, starts on fresh memory (giveBackFreedMemory).
    bool freshMemory = false;
};

// Only inputs whose name holds this text are measured (all when it is empty).
QString g_only;

void report(const Input& input)
{
    if (!input.name.contains(g_only))
        return;
    const QByteArray text = input.text();
    const std::vector<QByteArray> received = pieces(text, input.pieceSize);
    const QString decoded = QString::fromUtf8(text);
    std::size_t sink = 0;
    const std::function<void()> prepare = input.freshMemory ? giveBackFreedMemory : std::function<void()>();
    const auto measure = [&](bool keeps) {
        g_listenerKeeps = keeps;
        return bestNanoseconds([&] { sink += input.receive(received); }, prepare);
    };
    const double keeping = measure(true);
    const double dropping = measure(false);
    const double floor = input.bytesFloor ? bestNanoseconds([&] { sink += input.bytesFloor(text); }, prepare)
                                          : bestNanoseconds([&] { sink += input.floor(decoded); }, prepare);
    const double lines = double(input.lines);
    std::printf("%-52s %7lld %9.1f %7.1fx %9.1f %7.1fx %8.1f   (%zu)\n", qPrintable(input.name),
                static_cast<long long>(input.lines), keeping / lines, keeping / floor, dropping / lines, dropping / floor,
                floor / lines, sink % 10);
}

QByteArray number(qsizetype value)
{
    return QByteArray::number(value);
}

enum class PortOrder { ascending, descending, shuffled };

QByteArray labelBlocks(qsizetype lines, PortOrder order)
{
    std::vector<qsizetype> indices(static_cast<std::size_t>(lines));
    std::iota(indices.begin(), indices.end(), qsizetype(0));
    if (order == PortOrder::descending)
        std::reverse(indices.begin(), indices.end());
    else if (order == PortOrder::shuffled)
        std::shuffle(indices.begin(), indices.end(), std::mt19937(5));
    QByteArray text;
    for (const qsizetype index : indices)
        text += "INPUT LABELS:\n" + number(index) + " Kamera " + number(index) + "\n\n";
    return text;
}

QByteArray ascendingLabelBlocks(qsizetype lines)
{
    return labelBlocks(lines, PortOrder::ascending);
}

QByteArray descendingLabelBlocks(qsizetype lines)
{
    return labelBlocks(lines, PortOrder::descending);
}

QByteArray shuffledLabelBlocks(qsizetype lines)
{
    return labelBlocks(lines, PortOrder::shuffled);
}

QByteArray slotReplies(qsizetype lines, bool descending)
{
    // Six received lines per reply, each naming another slot.
    QByteArray text;
    const qsizetype replies = lines / 6;
    for (qsizetype i = 0; i < replies; ++i) {
        const qsizetype id = descending ? replies - i : i + 1;
        text += "202 slot info:\r\nslot id: " + number(id) + "\r\nstatus: mounted\r\nvolume name: Disk " + number(id)
            + "\r\nrecording time: 3600\r\n\r\n";
    }
    return text;
}

QByteArray ascendingSlotReplies(qsizetype lines)
{
    return slotReplies(lines, false);
}

QByteArray descendingSlotReplies(qsizetype lines)
{
    return slotReplies(lines, true);
}

QByteArray panelButtons(qsizetype lines)
{
    QByteArray text = "BUTTON LABEL:\n";
    for (qsizetype i = 0; i < lines; ++i)
        text += number(i) + " Taste " + number(i) + "\n";
    return text + "\n";
}

QByteArray clipList(qsizetype lines)
{
    QByteArray text = "205 clips info:\r\nclip count: " + number(lines) + "\r\n";
    for (qsizetype i = 1; i <= lines; ++i)
        text += number(i) + ": Interview Kamera 2 Take " + number(i) + " 00:00:00:00 00:00:10:00\r\n";
    return text + "\r\n";
}

QByteArray routerState(qsizetype ports)
{
    QByteArray text = "PROTOCOL PREAMBLE:\nVersion: 2.8\n\nVIDEOHUB DEVICE:\nDevice present: true\nModel name: Bench\n"
                      "Video inputs: " + number(ports) + "\nVideo outputs: " + number(ports) + "\n\n";
    for (const char* header : {"INPUT LABELS", "OUTPUT LABELS"}) {
        text += QByteArray(header) + ":\n";
        for (qsizetype i = 0; i < ports; ++i)
            text += number(i) + " Studio B Kamera " + number(i + 1) + " S\xC3\xBC" "dfl\xC3\xBCgel \xC3\x9C" "bersicht\n";
        text += "\n";
    }
    text += "VIDEO OUTPUT LOCKS:\n";
    for (qsizetype i = 0; i < ports; ++i)
        text += number(i) + " U\n";
    text += "\nVIDEO OUTPUT ROUTING:\n";
    for (qsizetype i = 0; i < ports; ++i)
        text += number(i) + " " + number((i * 7) % ports) + "\n";
    return text + "\n";
}

// A peer that keeps a message open: one received piece must cost the same however many
// lines the message already holds. `open` starts a reader and feeds it the message's first
// line; the returned call feeds one piece and tells whether that completed anything. Each
// piece while the message grows from `held` lines to twice that is timed in five growths;
// the least time of each piece leaves out what the machine did meanwhile, and the worst
// piece of those is printed beside splitting the same piece into lines.
template <typename Open>
void reportLongMessage(const QString& name, const QString& line, qsizetype held, Open&& open)
{
    if (!name.contains(g_only))
        return;
    QString piece;
    while (piece.size() + line.size() <= kPiece)
        piece += line;
    const qsizetype linesPerPiece = piece.size() / line.size();
    const qsizetype timedPieces = (held + linesPerPiece - 1) / linesPerPiece;
    std::vector<double> least(std::size_t(timedPieces), 1e300);
    for (int round = 0; round < 5; ++round) {
        auto feed = open();
        for (qsizetype lines = 0; lines < held; lines += linesPerPiece)
            feed(piece);
        for (double& time : least) {
            const auto start = Clock::now();
            const bool completed = feed(piece);
            const auto spent = Clock::now() - start;
            if (completed)
                std::abort();
            time = std::min(time, double(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()));
        }
    }
    const double worst = *std::max_element(least.begin(), least.end());
    std::size_t sink = 0;
    const double floor = bestNanoseconds([&] { sink += splitLines(piece); });
    std::printf("%-52s %7lld %9.0f %7.1fx %28.0f   (%zu, ns per piece)\n", qPrintable(name),
                static_cast<long long>(held), worst, worst / floor, floor, sink % 10);
}

void reportLongBody(qsizetype held)
{
    reportLongMessage(QStringLiteral("recorder reply body left open, worst piece"), QStringLiteral("a\r\n"), held, [] {
        auto reader = std::make_shared<HyperDeckResponseReader>();
        reader->feed(u"206 disk list:\r\n");
        return [reader](const QString& piece) { return !reader->feed(piece).empty(); };
    });
}

void reportOpenBlock(qsizetype held)
{
    reportLongMessage(QStringLiteral("router block left open, worst piece"), QStringLiteral("0 a\n"), held, [] {
        auto reader = std::make_shared<BlockReader>();
        reader->read(QStringLiteral("INPUT LABELS:\n"));
        return [reader](const QString& piece) {
            const BlockRead read = reader->read(piece);
            return !read.stateBlocks.empty() || !read.acknowledgements.empty();
        };
    });
}

// A large clip list arrives in many pieces on the main thread: no piece may hold it up for
// long, the one that completes the list included. Each piece is timed through the whole
// receiving path (the listener keeps every snapshot); the least time of each piece over
// five arrivals leaves out what the machine did meanwhile, and the worst piece of those is
// printed in milliseconds beside decoding and splitting the whole list. Pieces are a TCP
// segment, or what one read of the connection takes at most (64 KiB).
constexpr double kWorstClipPieceGoal = 50e6; // ns, at 100,000 clips

void reportWorstClipPiece(qsizetype clips, qsizetype pieceSize, bool freshMemory)
{
    const QString name = QStringLiteral("clip list, worst %1 piece (ms)%2")
                             .arg(pieceSize == kPiece ? QStringLiteral("1,460-byte") : QStringLiteral("64 KiB"),
                                  freshMemory ? QStringLiteral(", fresh memory") : QString());
    if (!name.contains(g_only))
        return;
    const std::function<void()> prepare = freshMemory ? giveBackFreedMemory : std::function<void()>();
    const QByteArray text = clipList(clips);
    const std::vector<QByteArray> received = pieces(text, pieceSize);
    std::vector<double> least(received.size(), 1e300);
    g_listenerKeeps = true;
    for (int round = 0; round < 5; ++round) {
        if (prepare)
            prepare();
        ReplyReceiver receiver;
        for (std::size_t i = 0; i < received.size(); ++i) {
            const auto start = Clock::now();
            receiver.take(received[i]);
            const auto spent = Clock::now() - start;
            least[i] = std::min(least[i], double(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()));
        }
        if (receiver.listener.events != 1 || receiver.snapshot.get().clips.size() != std::size_t(clips))
            std::abort();
    }
    const auto worstPiece = std::max_element(least.begin(), least.end());
    const double worst = *worstPiece;
    std::size_t sink = 0;
    const double floor = bestNanoseconds([&] { sink += decodeAndSplitLines(text); }, prepare);
    const bool overGoal = clips >= 100'000 && worst > kWorstClipPieceGoal;
    std::printf("%-52s %7lld %9.2f %7.2fx %28.2f   (%zu, ms per piece, piece %lld of %zu, floor: the whole list; "
                "goal at 100,000 clips: %.0f ms)%s\n",
                qPrintable(name), static_cast<long long>(clips), worst / 1e6, worst / floor, floor / 1e6, sink % 10,
                static_cast<long long>(worstPiece - least.begin() + 1), least.size(), kWorstClipPieceGoal / 1e6,
                overGoal ? "  over goal" : "");
}

} // namespace

int velvorn::bench::run()
{
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1)
        g_only = arguments[1];
    const qsizetype onlyLines = arguments.size() > 2 ? arguments[2].toLongLong() : 0;
    std::printf("Rows with \"fresh memory\" give freed memory back to the system before each round\n");
    std::printf("%-52s %7s %18s %18s %8s\n", "", "", "listener keeps", "listener lets go", "floor");
    std::printf("%-52s %7s %9s %8s %9s %8s %8s\n", "input (1,460-byte pieces unless noted)", "lines", "ns/line",
                "ratio", "ns/line", "ratio", "ns/line");

    const auto blocks = [](auto snapshotTag, auto eventTag) {
        using Snapshot = decltype(snapshotTag);
        using Event = decltype(eventTag);
        return [](const std::vector<QByteArray>& received) { return receiveBlocks<Snapshot, Event>(received); };
    };
    const auto routerBlocks = blocks(VideohubSnapshot{}, VideohubClientEvent{});
    const auto panelBlocks = blocks(PanelSnapshot{}, PanelClientEvent{});

    for (const qsizetype lines : {qsizetype(1'000), qsizetype(10'000), qsizetype(100'000)}) {
        if (onlyLines != 0 && lines != onlyLines)
            continue;
        const auto of = [lines](QByteArray (*make)(qsizetype)) { return [make, lines] { return make(lines); }; };
        report({"router label blocks, one line each", of(ascendingLabelBlocks), lines, routerBlocks, scanBlockEnds});
        report({"router label blocks, descending ports", of(descendingLabelBlocks), lines, routerBlocks,
                scanBlockEnds});
        report({"router label blocks, ports in random order", of(shuffledLabelBlocks), lines, routerBlocks,
                scanBlockEnds});
        report({"recorder slot replies, ascending slots", of(ascendingSlotReplies), lines, receiveReplies, splitLines});
        report({"recorder slot replies, descending slots", of(descendingSlotReplies), lines, receiveReplies, splitLines});
        report({"panel block naming every button", of(panelButtons), lines, panelBlocks, scanBlockEnds});
        report({"clip list, one piece", of(clipList), lines, receiveReplies, splitLines, qsizetype(1) << 40,
                decodeAndSplitLines});
        report({"clip list", of(clipList), lines, receiveReplies, splitLines, kPiece, decodeAndSplitLines});
        report({"clip list, fresh memory each round", of(clipList), lines, receiveReplies, splitLines, kPiece,
                decodeAndSplitLines, true});
        if (g_only.isEmpty())
            std::printf("\n");
    }
    for (const qsizetype held : {qsizetype(10'000), qsizetype(100'000), qsizetype(1'000'000)}) {
        if (onlyLines == 0 || held == onlyLines)
            reportLongBody(held);
    }
    for (const qsizetype held : {qsizetype(10'000), qsizetype(100'000), qsizetype(1'000'000)}) {
        if (onlyLines == 0 || held == onlyLines)
            reportOpenBlock(held);
    }
    for (const qsizetype clips : {qsizetype(1'000), qsizetype(10'000), qsizetype(100'000)}) {
        if (onlyLines != 0 && clips != onlyLines)
            continue;
        reportWorstClipPiece(clips, kPiece, false);
        reportWorstClipPiece(clips, kPiece, true);
        reportWorstClipPiece(clips, qsizetype(64) << 10, true);
    }
    if (g_only.isEmpty())
        std::printf("\n");
    for (const qsizetype ports : {qsizetype(288), qsizetype(4608)}) {
        const QByteArray state = routerState(ports);
        const QString name = QStringLiteral("router state %1x%2 (%3 KB)").arg(ports).arg(ports).arg(state.size() / 1000);
        // The floor decodes the received bytes itself, as the receiver has to.
        const auto floor = [state](const QString&) { return decodeAndScanBlockEnds(state); };
        const qsizetype lines = state.count('\n');
        report({name, [state] { return state; }, lines, routerBlocks, floor});
        report({name + QStringLiteral(", decoded and cut only"), [state] { return state; }, lines,
                receiveBlocks<VideohubSnapshot, VideohubClientEvent, false>, floor});
        report({name + QStringLiteral(", one read"), [state] { return state; }, lines, routerBlocks, floor,
                qsizetype(1) << 40});
    }
    return 0;
}
