/*
 * Checks the macro XML that SuperSourceMacroXML::text builds from a list of boxes and a macro
 * name, and the number format it uses. The tests feed it boxes from enabledBox and look at the
 * result as one string, as lines from linesOf, or through an XML reader. Together they pin down
 * the line count per box, the order of boxes and crops, the escaping of names and the independence
 * from the C locale. An enabled box gives ten lines with a source name and nine without, a
 * disabled one gives one, and the Macro element adds two.
 */
#include "SuperSource/SuperSourceMacroXML.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <string>

namespace velvorn {
namespace {

// With no source the box has no name at all, which the writer treats differently from an empty
// one. The values 0.5, -8 and 4.5 are exact in binary, so their text holds no rounding.
SuperSourceBox enabledBox(std::int64_t index, std::optional<QString> source = std::nullopt)
{
    SuperSourceBox box;
    box.index = index;
    box.isEnabled = true;
    box.sourceName = std::move(source);
    box.size = 0.5;
    box.x = -8;
    box.y = 4.5;
    return box;
}

// EXPECT rather than ASSERT, because ASSERT needs a function returning void. If the final line
// feed were missing, removeLast would drop a real line and the callers' counts would be off too.
QStringList linesOf(const QString& text)
{
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeLast(); // after the final line feed
    return lines;
}

TEST(MacroXML, WorkedExampleGivesExactlyItsThirteenLines)
{
    // A disabled box writes one line, whatever else it holds.
    SuperSourceBox second = enabledBox(1, QStringLiteral("Camera9"));
    // Source and crop are set on the disabled box only to show that they leave no trace: neither
    // Camera9 nor a 3 may turn up below. The box is also passed first, though its index 1 puts it
    // last.
    second.isEnabled = false;
    second.isCropped = true;
    second.cropLeft = 3;
    const QString text = SuperSourceMacroXML::text({second, enabledBox(0, QStringLiteral("Camera1"))},
                                                   QStringLiteral("SuperSource-Layout"));
    // Comparing the whole text fixes the order of elements and attributes, the spelling of True
    // and False and the number format as well. The count is 1 + 10 + 1 + 1 = 13.
    const QString expected = QStringLiteral(
        "<Macro index=\"0\" name=\"SuperSource-Layout\" description=\"Erstellt mit Velvorn\">\n"
        "<Op id=\"SuperSourceV2BoxEnable\" superSource=\"0\" boxIndex=\"0\" enable=\"True\"/>\n"
        "<Op id=\"SuperSourceV2BoxInput\" superSource=\"0\" boxIndex=\"0\" input=\"Camera1\"/>\n"
        "<Op id=\"SuperSourceV2BoxSize\" superSource=\"0\" boxIndex=\"0\" size=\"0.5\"/>\n"
        "<Op id=\"SuperSourceV2BoxXPosition\" superSource=\"0\" boxIndex=\"0\" xPosition=\"-8\"/>\n"
        "<Op id=\"SuperSourceV2BoxYPosition\" superSource=\"0\" boxIndex=\"0\" yPosition=\"4.5\"/>\n"
        "<Op id=\"SuperSourceV2BoxMaskEnable\" superSource=\"0\" boxIndex=\"0\" enable=\"False\"/>\n"
        "<Op id=\"SuperSourceV2BoxMaskLeft\" superSource=\"0\" boxIndex=\"0\" left=\"0\"/>\n"
        "<Op id=\"SuperSourceV2BoxMaskTop\" superSource=\"0\" boxIndex=\"0\" top=\"0\"/>\n"
        "<Op id=\"SuperSourceV2BoxMaskRight\" superSource=\"0\" boxIndex=\"0\" right=\"0\"/>\n"
        "<Op id=\"SuperSourceV2BoxMaskBottom\" superSource=\"0\" boxIndex=\"0\" bottom=\"0\"/>\n"
        "<Op id=\"SuperSourceV2BoxEnable\" superSource=\"0\" boxIndex=\"1\" enable=\"False\"/>\n"
        "</Macro>\n");
    EXPECT_EQ(text, expected);
    EXPECT_EQ(linesOf(text).size(), 13);
}

TEST(MacroXML, EmptyListGivesTwoLines)
{
    EXPECT_EQ(SuperSourceMacroXML::text({}, QStringLiteral("Leer")),
              QStringLiteral("<Macro index=\"0\" name=\"Leer\" description=\"Erstellt mit Velvorn\">\n</Macro>\n"));
}

TEST(MacroXML, BoxesInStableIndexOrderAndEveryOneWritten)
{
    // Two boxes share index 2, so only a stable sort that drops no duplicates gives A before B.
    SuperSourceBox first = enabledBox(2, QStringLiteral("A"));
    SuperSourceBox twin = enabledBox(2, QStringLiteral("B"));
    SuperSourceBox noName = enabledBox(-1);
    // A null QString inside the optional still counts as a name, so this box gets an input line,
    // unlike noName.
    SuperSourceBox emptyName = enabledBox(0, QString());
    const QStringList lines = linesOf(SuperSourceMacroXML::text({first, twin, noName, emptyName}, QStringLiteral("n")));

    QStringList inputs;
    QStringList enables;
    for (const QString& line : lines) {
        // Cut at the quotes, an Op line has its box index in section 5 and the value of its last
        // attribute in section 7, which gives "2=A" for the first box.
        if (line.contains(QLatin1String("BoxInput")))
            inputs << line.section(QLatin1Char('"'), 5, 5) + QLatin1Char('=') + line.section(QLatin1Char('"'), 7, 7);
        if (line.contains(QLatin1String("\"SuperSourceV2BoxEnable\"")))
            enables << line.section(QLatin1Char('"'), 5, 5);
    }
    // Box -1 has no input line, box 0 one with an empty value; the two boxes 2 keep their order.
    EXPECT_EQ(enables, (QStringList{"-1", "0", "2", "2"}));
    EXPECT_EQ(inputs, (QStringList{"0=", "2=A", "2=B"}));
    // The Macro element's two lines, nine for the box without a name, ten for each of the other
    // three.
    EXPECT_EQ(lines.size(), 2 + 9 + 10 + 10 + 10);
}

TEST(MacroXML, UncroppedBoxStillWritesItsStoredCropsInSwitcherOrder)
{
    SuperSourceBox box = enabledBox(3);
    // Four different values, set in another order than they are written, so that a swapped pair
    // shows: the lines must read 1, 3, 2, 4 for left, top, right, bottom.
    box.cropLeft = 1;
    box.cropRight = 2;
    box.cropTop = 3;
    box.cropBottom = 4;
    const QStringList lines = linesOf(SuperSourceMacroXML::text({box}, QStringLiteral("n")));
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines[5].endsWith(QLatin1String("enable=\"False\"/>")));
    EXPECT_TRUE(lines[6].endsWith(QLatin1String("left=\"1\"/>")));
    EXPECT_TRUE(lines[7].endsWith(QLatin1String("top=\"3\"/>")));
    EXPECT_TRUE(lines[8].endsWith(QLatin1String("right=\"2\"/>")));
    EXPECT_TRUE(lines[9].endsWith(QLatin1String("bottom=\"4\"/>")));
}

// printf would write a decimal comma here; the writer must not.
TEST(MacroXML, NumbersAreCFormatWhateverTheLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A copy is needed, because the next setlocale call may overwrite the string behind the
    // pointer.
    const std::string saved = previous ? previous : "C";
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/install-deps.sh generates this locale";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%g", 0.5);
    EXPECT_STREQ(probe, "0,5") << "the locale does not use a decimal comma, so this test proves nothing";

    // Six significant digits as with %g: 123456789 rounds to 1.23457e+08, and 999999.5 rounds up
    // to a seventh digit and so switches to 1e+06. The exponent form starts below 0.0001, and
    // negative zero keeps its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0 / 3, "0.333333"}, {0.0001, "0.0001"},  {0.00001, "1e-05"}, {1.5e6, "1.5e+06"},
        {-0.0, "-0"},          {0.5, "0.5"},        {-8, "-8"},         {123456789, "1.23457e+08"},
        {100000, "100000"},    {999999.5, "1e+06"}, {16, "16"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SuperSourceMacroXML::number(c.value), QLatin1String(c.text)) << c.text;

    SuperSourceBox box = enabledBox(0);
    box.size = 1.0 / 3;
    EXPECT_TRUE(SuperSourceMacroXML::text({box}, QStringLiteral("n")).contains(QLatin1String("size=\"0.333333\"")));
    // The locale belongs to the whole process, so later tests would inherit the decimal comma.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(MacroXML, NamesAreEscapedOnceAndOnlyTheFourCharacters)
{
    // The apostrophe stays, as the attributes are delimited by double quotes. Text that already
    // looks escaped is escaped again, or a reader would turn "&amp;" into "&". Tabs and line
    // breaks become character references, since XML readers turn raw ones in attributes into
    // spaces.
    const struct {
        const char16_t* name;
        const char16_t* written;
    } cases[] = {
        {u"A&B <\"x\"> 'y'", u"A&amp;B &lt;&quot;x&quot;&gt; 'y'"},
        {u"&amp;", u"&amp;amp;"},
        {u"Bühne\tLinks", u"Bühne&#9;Links"},
        {u"a\nb\r\nc", u"a&#10;b&#13;&#10;c"},
    };
    for (const auto& c : cases) {
        // The same name serves as macro name and as source, so both places are checked.
        const QString text = SuperSourceMacroXML::text({enabledBox(0, QString::fromUtf16(c.name))},
                                                       QString::fromUtf16(c.name));
        const QString written = QString::fromUtf16(c.written);
        EXPECT_TRUE(text.startsWith(QStringLiteral("<Macro index=\"0\" name=\"") + written + QLatin1Char('"')))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("input=\"") + written + QStringLiteral("\"/>")));
    }
}

// The names come back unchanged from an XML reader, tabs and line breaks included, except
// that characters XML cannot carry became spaces; every element stays on its own line.
TEST(MacroXML, HostileNamesStillGiveWellFormedXml)
{
    const QString hostile = QStringLiteral("A&B <\"x\"> 'y' ]]> <!-- &lt; ") + QChar(0x01) + QChar(0x0B) + QChar(0x1F)
        + QChar(0xFFFF) + QStringLiteral(" a\tb\nc\rd\r\n Ende");
    // The four characters XML forbids give one space each; with the literal space on either side
    // that makes six before the "a".
    const QString expectedName = QStringLiteral("A&B <\"x\"> 'y' ]]> <!-- &lt;      a\tb\nc\rd\r\n Ende");
    const QString text = SuperSourceMacroXML::text({enabledBox(0, hostile)}, hostile);
    // Opening tag, ten box lines, closing tag; a raw line break from a name would add more.
    EXPECT_EQ(linesOf(text).size(), 12) << text.toStdString();

    QXmlStreamReader reader(text.toUtf8());
    QStringList names;
    QStringList inputs;
    // atEnd is also true after a parse error, so the loop ends on broken XML, and only hasError
    // below tells the two apart.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("Macro"))
            names << reader.attributes().value(QLatin1String("name")).toString();
        if (reader.attributes().hasAttribute(QLatin1String("input")))
            inputs << reader.attributes().value(QLatin1String("input")).toString();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(names, QStringList{expectedName});
    EXPECT_EQ(inputs, QStringList{expectedName});
}

} // namespace
} // namespace velvorn
