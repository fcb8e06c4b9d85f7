#include "SuperSource/SuperSourceMacroXML.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>

namespace velvorn::SuperSourceMacroXML {

namespace {

QString quoted(const QString& attribute, const QString& value)
{
    return attribute + QStringLiteral("=\"") + value + QLatin1Char('"');
}

QString flag(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// One op line of SuperSource 0, without its line feed.
QString op(const QString& id, std::int64_t boxIndex, const QString& ownAttribute)
{
    return QStringLiteral("<Op id=\"%1\" superSource=\"0\" boxIndex=\"%2\" %3/>").arg(id, QString::number(boxIndex), ownAttribute);
}

bool forbiddenInXml(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

void appendBox(QStringList& lines, const SuperSourceBox& box)
{
    const auto line = [&](const char* id, const char* attribute, const QString& value) {
        lines.append(op(QLatin1String(id), box.index, quoted(QLatin1String(attribute), value)));
    };
    if (!box.isEnabled) {
        line("SuperSourceV2BoxEnable", "enable", flag(false));
        return;
    }
    line("SuperSourceV2BoxEnable", "enable", flag(true));
    if (box.sourceName)
        line("SuperSourceV2BoxInput", "input", escaped(*box.sourceName));
    line("SuperSourceV2BoxSize", "size", number(box.size));
    line("SuperSourceV2BoxXPosition", "xPosition", number(box.x));
    line("SuperSourceV2BoxYPosition", "yPosition", number(box.y));
    line("SuperSourceV2BoxMaskEnable", "enable", flag(box.isCropped));
    // The switcher's own order of the crops: left, top, right, bottom.
    line("SuperSourceV2BoxMaskLeft", "left", number(box.cropLeft));
    line("SuperSourceV2BoxMaskTop", "top", number(box.cropTop));
    line("SuperSourceV2BoxMaskRight", "right", number(box.cropRight));
    line("SuperSourceV2BoxMaskBottom", "bottom", number(box.cropBottom));
}

} // namespace

QString number(double value)
{
    // to_chars with a precision is "%.*g" in the "C" locale; printf would follow the
    // locale the application set and write a decimal comma.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, 6);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString escaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': result += QStringLiteral("&amp;"); break;
        case u'<': result += QStringLiteral("&lt;"); break;
        case u'>': result += QStringLiteral("&gt;"); break;
        case u'"': result += QStringLiteral("&quot;"); break;
        // A reader turns these into spaces inside an attribute unless they are references;
        // a raw line feed would also split the element over two lines.
        case u'\t': result += QStringLiteral("&#9;"); break;
        case u'\n': result += QStringLiteral("&#10;"); break;
        case u'\r': result += QStringLiteral("&#13;"); break;
        default: result += forbiddenInXml(c.unicode()) ? QChar(u' ') : c;
        }
    }
    return result;
}

QString text(const std::vector<SuperSourceBox>& boxes, const QString& name)
{
    QStringList lines;
    lines.append(QStringLiteral("<Macro index=\"0\" %1 description=\"Erstellt mit Velvorn\">")
                     .arg(quoted(QStringLiteral("name"), escaped(name))));

    std::vector<SuperSourceBox> sorted = boxes;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SuperSourceBox& a, const SuperSourceBox& b) { return a.index < b.index; });
    for (const SuperSourceBox& box : sorted)
        appendBox(lines, box);

    lines.append(QStringLiteral("</Macro>"));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace velvorn::SuperSourceMacroXML
