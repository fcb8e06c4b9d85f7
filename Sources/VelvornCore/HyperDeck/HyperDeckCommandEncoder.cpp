/*
 * Builds the text of each recorder command without keeping state or sending anything. A builder
 * joins the command word and its parameters as "key: value" pairs, and line adds the closing line
 * feed in one place. Numbers and flags are formatted here and go in unchecked, while a text
 * argument must first pass checked or checkedValue. Those two throw before line is called, so a
 * refused text yields no partial command.
 */
#include "HyperDeck/HyperDeckCommandEncoder.h"

#include "HyperDeck/HyperDeckClientError.h"
#include "Text/Whitespace.h"

#include <QStringList>

#include <algorithm>

namespace velvorn {

namespace HyperDeckCommandEncoder {

namespace {

QString line(const QString& command)
{
    return command + u'\n';
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Every text that comes from outside passes here before it becomes part of a line.
const QString& checked(const QString& argument)
{
    if (!isSafeArgument(argument))
        throw HyperDeckClientError::unsafeText();
    // Returns the caller's own reference, not a copy, so the result must be used within the full
    // expression that holds the argument. The temporary trimmed name in prepareFormat lives just
    // long enough for that.
    return argument;
}

// A free-text value (a clip or volume name) stands last on its line, where a ": " inside
// it would read as another parameter ("name: x slot id: 2" would format slot 2).
const QString& checkedValue(const QString& argument)
{
    if (!isSafeValue(argument))
        throw HyperDeckClientError::unsafeText();
    return argument;
}

} // namespace

bool isSafeArgument(const QString& text)
{
    // Works on UTF-16 units: a tab (0x09) or a line feed (0x0A) fails, both halves of a surrogate
    // pair pass, and so does an empty text.
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

bool isSafeValue(const QString& text)
{
    // "Take 1" passes, while "Take 1: A" is refused for its colon alone.
    return isSafeArgument(text) && !text.contains(u':');
}

QString deviceInfo()
{
    return line(QStringLiteral("device info"));
}

QString transportInfo()
{
    return line(QStringLiteral("transport info"));
}

QString slotInfo()
{
    return line(QStringLiteral("slot info"));
}

QString slotInfo(std::int64_t slotId)
{
    return line(QStringLiteral("slot info: slot id: ") + QString::number(slotId));
}

QString clipsGet()
{
    return line(QStringLiteral("clips get"));
}

QString diskList()
{
    return line(QStringLiteral("disk list"));
}

QString diskList(std::int64_t slotId)
{
    return line(QStringLiteral("disk list: slot id: ") + QString::number(slotId));
}

QString remoteInfo()
{
    return line(QStringLiteral("remote"));
}

QString setRemote(bool enabled)
{
    return line(QStringLiteral("remote: enable: ") + flag(enabled));
}

QString notify(const QString& key, bool enabled)
{
    return line(QStringLiteral("notify: ") + checked(key) + QStringLiteral(": ") + flag(enabled));
}

// An option without a value is left out, which is not the same as false: loop set to false sends
// "loop: false". Clip 3 with loop on gives "play: clip id: 3 loop: true".
QString play(std::optional<std::int64_t> clipId, std::optional<bool> loop, std::optional<bool> singleClip)
{
    QStringList options;
    if (clipId)
        options << QStringLiteral("clip id: ") + QString::number(*clipId);
    if (loop)
        options << QStringLiteral("loop: ") + flag(*loop);
    if (singleClip)
        options << QStringLiteral("single clip: ") + flag(*singleClip);
    if (options.isEmpty())
        return line(QStringLiteral("play"));
    return line(QStringLiteral("play: ") + options.join(u' '));
}

QString stop()
{
    return line(QStringLiteral("stop"));
}

QString gotoClip(std::int64_t clipId)
{
    return line(QStringLiteral("goto: clip id: ") + QString::number(clipId));
}

QString record(const std::optional<QString>& name)
{
    // Trimming comes before the test for emptiness, so a name of blanks counts as no name and
    // gives the plain command.
    const QString trimmed = name ? trimmingWhitespace(*name) : QString();
    if (trimmed.isEmpty())
        return line(QStringLiteral("record"));
    return line(QStringLiteral("record: name: ") + checkedValue(trimmed));
}

QString selectSlot(std::int64_t slotId)
{
    return line(QStringLiteral("slot select: slot id: ") + QString::number(slotId));
}

QString prepareFormat(std::int64_t slotId, HyperDeckFileSystem fileSystem, const QString& volumeName)
{
    // The name must stay the last parameter, as checkedValue relies on nothing following it. Slot
    // 2 with HFS+ and " Card A " gives "format: slot id: 2 prepare: HFS+ name: Card A".
    return line(QStringLiteral("format: slot id: ") + QString::number(slotId) + QStringLiteral(" prepare: ")
                + HyperDeckFileSystems::protocolName(fileSystem) + QStringLiteral(" name: ")
                + checkedValue(trimmingWhitespace(volumeName)));
}

QString confirmFormat(const QString& token)
{
    // The token takes the looser check, so it may hold a ':'; only control characters are refused.
    return line(QStringLiteral("format: confirm: ") + checked(token));
}

QString identify(bool enabled)
{
    return line(QStringLiteral("identify: enable: ") + flag(enabled));
}

} // namespace HyperDeckCommandEncoder

} // namespace velvorn
