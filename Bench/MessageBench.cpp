// What showing a message costs, beside a floor measured in the same run: a recorder's
// refusal whose text repeats the frame of a failed switcher operation, from 100 frames up
// to a whole line (64 KiB), rendered in English; and a message nested that many times
// deep, in German. The floor joins the same texts without looking anything up or reading
// a format. A ratio that stays flat as the length grows is linear.
//
//   MessageBench

#include "HyperDeck/HyperDeckClientError.h"
#include "Net/DeviceLinkBase.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Sprache/Localization.h"
#include "Support/Bench.h"

#include <QString>

#include <cstdio>
#include <string>
#include <vector>

using namespace velvorn;

namespace {

constexpr int kRounds = 15;

// The median time of `work` and of `floor`, in alternating rounds.
std::pair<bench::Seconds, bench::Seconds> measured(const std::function<void()>& work, const std::function<void()>& floor)
{
    std::vector<bench::Seconds> subjects;
    std::vector<bench::Seconds> floors;
    for (int round = 0; round < kRounds; ++round) {
        subjects.push_back(bench::timed(work));
        floors.push_back(bench::timed(floor));
    }
    return {bench::median(subjects), bench::median(floors)};
}

QString repeated(const QString& piece, qsizetype count)
{
    QString text;
    text.reserve(piece.size() * count);
    for (qsizetype i = 0; i < count; ++i)
        text += piece;
    return text;
}

} // namespace

int bench::run()
{
    const Localization english(std::make_shared<MemoryPreferencesStore>(), {QStringLiteral("en")});
    const QString frame = QStringLiteral("Aufnahme starten fehlgeschlagen (HRESULT 0x1). ");
    const qsizetype wholeLine = DeviceLinkBase::kUnfinishedLineLimit / frame.size();
    std::printf("Showing a message (median of %d rounds, per frame)\n", kRounds);
    std::size_t caseIndex = 0;
    for (const qsizetype frames : {qsizetype(100), qsizetype(1'000), wholeLine}) {
        if (!caseRuns(caseIndex++))
            continue;
        const QString sent = repeated(frame, frames);
        const Message refusal = HyperDeckClientError::commandRejected(120, sent).messageValue();
        qsizetype shown = 0;
        const auto [subject, floor] = measured(
            [&] { shown += english.render(refusal).size(); },
            [&] {
                QString copy;
                copy.append(QStringLiteral("The HyperDeck rejected the command (120 ")).append(sent).append(u')');
                shown += copy.append(u'.').size();
            });
        printRatio("refusal of " + std::to_string(frames) + " frames, English", subject, floor, int(frames), 3.0);
        if (shown == 0)
            return 1;
    }
    for (const int depth : {100, 2'000}) {
        if (!caseRuns(caseIndex++))
            continue;
        Message nested(QStringLiteral("Kreis"));
        for (int i = 0; i < depth; ++i)
            nested = Message(QStringLiteral("Verbindung fehlgeschlagen: %@"), {nested});
        const QString expected = nested.german();
        const QString prefix = QStringLiteral("Verbindung fehlgeschlagen: ");
        qsizetype shown = 0;
        const auto [subject, floor] = measured([&] { shown += nested.german().size(); },
                                               [&] {
                                                   QString text;
                                                   for (int i = 0; i < depth; ++i)
                                                       text.append(prefix);
                                                   shown += text.append(QStringLiteral("Kreis")).size();
                                               });
        printRatio("nested " + std::to_string(depth) + " deep, German", subject, floor, depth, 6.0);
        if (shown == 0)
            return 1;
    }
    return 0;
}
