/*
 * Writes identities as text and reads them back strictly.
 */
#include "Models/UuidText.h"

#include "Json/JsonValues.h"

namespace velvorn {

QString uuidText(const QUuid& uuid)
{
    // QUuid writes lower case, so the text is raised to upper case here.
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

namespace {

bool isHyphenatedUuid(const QString& text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Places 8, 13, 18 and 23 split the 36 characters into groups of 8, 4, 4, 4 and 12.
        const bool hyphenPosition = i == 8 || i == 13 || i == 18 || i == 23;
        const bool isHex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (hyphenPosition ? c != u'-' : !isHex)
            return false;
    }
    return true;
}

} // namespace

QUuid jsonToUuid(const QJsonValue& value, const QString& where)
{
    const QString text = jsonToString(value, where);
    // Checked first because fromString() also takes braces and returns a null identity for
    // malformed text instead of failing.
    if (!isHyphenatedUuid(text))
        throw JsonReadError(Message(QStringLiteral("„%@“ ist keine gültige Kennung"), {where}));
    return QUuid::fromString(text);
}

} // namespace velvorn
