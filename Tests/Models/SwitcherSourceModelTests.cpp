/*
 * Checks how switcher inputs, aux outputs, tally states and macro records compare, and how they
 * pass through JSON. The equality tests change one field, or only the Unicode form of a name, and
 * expect names to compare canonically. The round-trip tests compare with that same equality, so
 * they show that a name stays equivalent, not that its spelling is kept. The refusal tests feed
 * the readers small JSON values with one defect and expect JsonReadError.
 */
#include "Models/JsonRoundTrip.h"

#include "Models/MacroDescriptor.h"
#include "Models/MacroPlaybackState.h"
#include "Models/SwitcherAuxOutput.h"
#include "Models/SwitcherInput.h"
#include "Models/TallyState.h"

#include <gtest/gtest.h>

#include <limits>

using namespace velvorn;
using velvorn::test::jsonObject;
using velvorn::test::throughJsonText;

namespace {

// The two strings show the same letter but differ in length: one UTF-16 unit for U+00FC against
// two for u plus U+0308. A plain QString comparison therefore tells them apart.
const QString composedUmlaut = QStringLiteral("Kamera \u00FC");   // precomposed ü
const QString decomposedUmlaut = QStringLiteral("Kamera u\u0308"); // u + combining diaeresis

// Gives a fresh valid input on each call, so a test can change one field of its copy and put any
// difference down to that field.
SwitcherInput camera()
{
    return {.id = 1, .longName = QStringLiteral("Kamera 1"), .shortName = QStringLiteral("CAM1"),
            .portType = SwitcherPortType::external, .isSignalPresent = true};
}

} // namespace

TEST(SwitcherPortType, RawTextsAreExactCaseNames)
{
    // The count and the two end entries fix the length of the list and where it begins and ends; a
    // new port type needs the count raised.
    ASSERT_EQ(allSwitcherPortTypes().size(), 14u);
    EXPECT_EQ(allSwitcherPortTypes().front(), SwitcherPortType::external);
    EXPECT_EQ(allSwitcherPortTypes().back(), SwitcherPortType::unknown);
    // Each raw text must lead back to its own type. If two types shared a text, the check would
    // fail for one of them.
    for (const SwitcherPortType type : allSwitcherPortTypes())
        EXPECT_EQ(switcherPortTypeFromRawValue(rawValue(type)), type) << rawValue(type).toStdString();
    EXPECT_EQ(rawValue(SwitcherPortType::mediaPlayerFill), QStringLiteral("mediaPlayerFill"));
    EXPECT_EQ(rawValue(SwitcherPortType::meOutput), QStringLiteral("meOutput"));

    // The lookup forgives neither capitals nor blanks, and a text it doesn't know gives an empty
    // optional instead of SwitcherPortType::unknown.
    for (const char* text : {"External", " external", "external ", "", "EXTERNAL", "supersource"})
        EXPECT_FALSE(switcherPortTypeFromRawValue(QString::fromUtf8(text)).has_value()) << text;
}

TEST(SwitcherInput, EqualityIsFieldByFieldWithCanonicalTexts)
{
    SwitcherInput a = camera();
    SwitcherInput b = camera();
    a.longName = composedUmlaut;
    b.longName = decomposedUmlaut;
    EXPECT_EQ(a, b);

    // The names still differ in spelling yet count as equal, so the flag alone makes the records
    // unequal.
    b.isSignalPresent = false;
    EXPECT_NE(a, b);

    SwitcherAuxOutput auxA{.id = 8001, .longName = composedUmlaut, .shortName = QStringLiteral("AUX1"), .sourceId = 1};
    SwitcherAuxOutput auxB = auxA;
    auxB.longName = decomposedUmlaut;
    EXPECT_EQ(auxA, auxB);
    auxB.sourceId = 2;
    EXPECT_NE(auxA, auxB);
}

TEST(SwitcherInput, JsonRoundTripsEveryRecord)
{
    // The largest 64-bit id, 9223372036854775807, has no exact double, so it survives only if it
    // stays an integer while it is written and parsed.
    const SwitcherInput input{.id = std::numeric_limits<std::int64_t>::max(), .longName = decomposedUmlaut,
                              .shortName = QString(), .portType = SwitcherPortType::unknown, .isSignalPresent = false};
    EXPECT_EQ(throughJsonText(input), input);
    EXPECT_EQ(throughJsonText(camera()), camera());

    // An aux output routed to a source nobody lists is still a valid record.
    const SwitcherAuxOutput aux{.id = 8001, .longName = QStringLiteral("Aux 1"), .shortName = QStringLiteral("AX1"),
                                .sourceId = 99999};
    EXPECT_EQ(throughJsonText(aux), aux);

    // The smallest 64-bit value covers the other end of the range.
    const TallyState tally{.inputId = std::numeric_limits<std::int64_t>::min(), .isProgram = true, .isPreview = false};
    EXPECT_EQ(throughJsonText(tally), tally);

    const MacroDescriptor empty{.index = 3, .name = QString(), .description = QString(), .isValid = true,
                                .isUnsupported = false};
    const QJsonObject written = empty.toJson();
    // An empty text must be written as a JSON string. QJsonValue(QString()) has string type, so a
    // missing key or a JSON null would compare unequal here.
    EXPECT_EQ(written.value(QStringLiteral("name")), QJsonValue(QString()));
    EXPECT_EQ(written.value(QStringLiteral("description")), QJsonValue(QString()));
    EXPECT_EQ(throughJsonText(empty), empty);
}

TEST(SwitcherInput, JsonFormUsesFieldNamesAndRawPortType)
{
    const QJsonObject written = camera().toJson();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in the
    // order of the fields.
    EXPECT_EQ(written.keys(),
              (QStringList{"id", "isSignalPresent", "longName", "portType", "shortName"}));
    EXPECT_EQ(written.value(QStringLiteral("portType")).toString(), QStringLiteral("external"));

    // The additional key "extra" is passed over, and "unknown" is read as a valid port type, not
    // as a failure.
    const auto read = SwitcherInput::fromJson(jsonObject(
        R"({"id":5,"longName":"A","shortName":"B","portType":"unknown","isSignalPresent":true,"extra":[1]})"));
    EXPECT_EQ(read.portType, SwitcherPortType::unknown);
    EXPECT_EQ(read.id, 5);
}

TEST(SwitcherInput, UnreadableRecordsAreRefused)
{
    using Reader = void (*)(const QJsonValue&);
    // Each row pairs a JSON text with the reader that must refuse it. The lambdas capture nothing,
    // so they convert to a plain function pointer, and they drop the returned record; that lets
    // readers of different types share one table.
    const struct {
        const char* what;
        Reader read;
        const char* json;
    } cases[] = {
        {"port type outside the raw values", [](const QJsonValue& v) { SwitcherInput::fromJson(v); },
         R"({"id":1,"longName":"A","shortName":"B","portType":"sdi","isSignalPresent":true})"},
        {"port type in other capitals", [](const QJsonValue& v) { SwitcherInput::fromJson(v); },
         R"({"id":1,"longName":"A","shortName":"B","portType":"External","isSignalPresent":true})"},
        {"missing isSignalPresent", [](const QJsonValue& v) { SwitcherInput::fromJson(v); },
         R"({"id":1,"longName":"A","shortName":"B","portType":"external"})"},
        {"fractional id", [](const QJsonValue& v) { SwitcherInput::fromJson(v); },
         R"({"id":1.5,"longName":"A","shortName":"B","portType":"external","isSignalPresent":true})"},
        {"id beyond 64 bits", [](const QJsonValue& v) { SwitcherInput::fromJson(v); },
         R"({"id":9223372036854775808,"longName":"A","shortName":"B","portType":"external","isSignalPresent":true})"},
        {"number for a name", [](const QJsonValue& v) { SwitcherInput::fromJson(v); },
         R"({"id":1,"longName":7,"shortName":"B","portType":"external","isSignalPresent":true})"},
        {"null for a required name", [](const QJsonValue& v) { SwitcherInput::fromJson(v); },
         R"({"id":1,"longName":null,"shortName":"B","portType":"external","isSignalPresent":true})"},
        {"text for the source id", [](const QJsonValue& v) { SwitcherAuxOutput::fromJson(v); },
         R"({"id":1,"longName":"A","shortName":"B","sourceId":"2"})"},
        {"number for a tally flag", [](const QJsonValue& v) { TallyState::fromJson(v); },
         R"({"inputId":1,"isProgram":1,"isPreview":false})"},
        {"macro without isUnsupported", [](const QJsonValue& v) { MacroDescriptor::fromJson(v); },
         R"({"index":0,"name":"","description":"","isValid":true})"},
    };
    // The id 9223372036854775808 is one more than a signed 64-bit integer can hold, so it must be
    // refused, not rounded or wrapped to a negative number.
    for (const auto& c : cases)
        EXPECT_THROW(c.read(jsonObject(c.json)), JsonReadError) << c.what;
    // A value that is no object at all is refused with the same exception type.
    EXPECT_THROW(SwitcherInput::fromJson(QJsonValue(QStringLiteral("x"))), JsonReadError);
}

TEST(MacroModel, EqualityOfDescriptorsAndPlayback)
{
    const MacroDescriptor macro{.index = 1, .name = composedUmlaut, .description = QStringLiteral("d"),
                                .isValid = true, .isUnsupported = false};
    MacroDescriptor other = macro;
    other.name = decomposedUmlaut;
    EXPECT_EQ(macro, other);
    // The names already count as equal, so this flag alone must break the equality.
    other.isUnsupported = true;
    EXPECT_NE(macro, other);

    const MacroPlaybackState running{.runningIndex = 3, .isWaitingForUser = false, .isLooping = false};
    EXPECT_NE(running, MacroPlaybackState::idle());
    // Idle means an empty index with both flags off.
    EXPECT_EQ(MacroPlaybackState::idle(), (MacroPlaybackState{std::nullopt, false, false}));
    // Index 0 is a running macro, not "none".
    EXPECT_NE((MacroPlaybackState{0, false, false}), MacroPlaybackState::idle());
}
