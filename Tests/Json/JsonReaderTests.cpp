/*
 * Pins down how strictly JSON text becomes typed values, and that numbers JSON cannot express are
 * refused on the way out. Most tests send a document as bytes through parseJsonObject or
 * parseJsonArray, wrap the object in a JsonObjectReader and ask for a field as one type, expecting
 * the exact value or a JsonReadError. The larger tests walk tables, so a new case is usually one
 * more row. The tests share no state; each builds its own documents.
 */
#include "Json/JsonObjectReader.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace velvorn;

namespace {

// Parsing can throw JsonReadError just as reading can, so inside EXPECT_THROW a malformed document
// would satisfy the check without the read ever running. Rows meant to test a read therefore need
// well-formed JSON.
JsonObjectReader reader(const char* json)
{
    return JsonObjectReader(parseJsonObject(QByteArray(json)));
}

} // namespace

TEST(JsonReader, ReadsRequiredAndOptionalFields)
{
    const auto r = reader(R"({"name":"Cam 1","on":true,"n":42,"big":-9007199254740993,"x":0.5,
                              "list":[1,2,3],"inner":{"k":"v"},"gone":null,"extra":"ignored"})");
    EXPECT_EQ(r.string("name"), QStringLiteral("Cam 1"));
    EXPECT_TRUE(r.boolean("on"));
    EXPECT_EQ(r.integer<int>("n"), 42);
    EXPECT_EQ(r.int64("big"), -9007199254740993LL); // exact beyond double precision
    EXPECT_EQ(r.number("x"), 0.5);
    EXPECT_EQ(r.list("list", jsonToInteger<int>), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.object("inner").string("k"), QStringLiteral("v"));
    // Null and a missing key both come back as nullopt from the optional readers, whereas the
    // required string read throws for either, as the first rows of the next test show.
    EXPECT_FALSE(r.optionalString("gone").has_value());
    EXPECT_FALSE(r.optionalInteger<int>("missing").has_value());
    EXPECT_EQ(r.optionalInteger<int>("n"), 42);
    EXPECT_EQ(r.integer<int>("n"), r.integer<std::uint8_t>("n"));
}

TEST(JsonReader, RefusesEveryViolation)
{
    using Read = std::function<void(const JsonObjectReader&)>;
    // The range rows sit one step past a limit: 2147483648 is the int maximum plus one, 256 the
    // uint8_t maximum plus one. Kinds are not converted into each other, so 1 is no boolean and
    // "1" no integer. An optional read is no softer once the key holds something: true under "n"
    // throws instead of giving nullopt.
    const struct {
        const char* json;
        Read read;
    } cases[] = {
        {R"({})", [](const JsonObjectReader& r) { r.string("name"); }},
        {R"({"name":null})", [](const JsonObjectReader& r) { r.string("name"); }},
        {R"({"name":5})", [](const JsonObjectReader& r) { r.string("name"); }},
        {R"({"on":1})", [](const JsonObjectReader& r) { r.boolean("on"); }},
        {R"({"on":"true"})", [](const JsonObjectReader& r) { r.boolean("on"); }},
        {R"({"n":1.5})", [](const JsonObjectReader& r) { r.integer<int>("n"); }},
        {R"({"n":"1"})", [](const JsonObjectReader& r) { r.integer<int>("n"); }},
        {R"({"n":99999999999999999999})", [](const JsonObjectReader& r) { r.int64("n"); }},
        {R"({"n":9223372036854775808})", [](const JsonObjectReader& r) { r.int64("n"); }},
        {R"({"n":2147483648})", [](const JsonObjectReader& r) { r.integer<int>("n"); }},
        {R"({"n":-1})", [](const JsonObjectReader& r) { r.integer<std::uint32_t>("n"); }},
        {R"({"n":256})", [](const JsonObjectReader& r) { r.integer<std::uint8_t>("n"); }},
        {R"({"n":true})", [](const JsonObjectReader& r) { r.optionalInteger<int>("n"); }},
        {R"({"x":"0.5"})", [](const JsonObjectReader& r) { r.number("x"); }},
        {R"({"list":{}})", [](const JsonObjectReader& r) { r.array("list"); }},
        {R"({"list":[1,"2"]})", [](const JsonObjectReader& r) { r.list("list", jsonToInteger<int>); }},
        {R"({"inner":[]})", [](const JsonObjectReader& r) { r.object("inner"); }},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.read(reader(c.json)), JsonReadError) << c.json;
}

TEST(JsonReader, WholeDoublesAreIntegersButNotBeyondRange)
{
    // A fraction or an exponent does not by itself make a number unfit: 1e3 denotes 1000, which is
    // whole and small enough to be exact as a double, and minus zero collapses to plain 0.
    EXPECT_EQ(reader(R"({"n":3.0})").integer<int>("n"), 3);
    EXPECT_EQ(reader(R"({"n":-0.0})").integer<int>("n"), 0);
    EXPECT_EQ(reader(R"({"n":1e3})").integer<int>("n"), 1000);
}

// Qt's parser keeps every number whose double is whole and within 64 bits as an integer; an
// integer is read only where the literal is one: an integer literal within 64 bits, or a
// whole number below 2^53 written with a fraction or an exponent.
TEST(JsonReader, IntegersAreReadOnlyWhereTheLiteralIsOne)
{
    // Several refused rows would pass a check made on the double alone, because rounding hides
    // what the literal says: 1.0000000000000001 becomes exactly 1.0, 9007199254740993.0 becomes
    // 9007199254740992, and 4611686018427387904.5 loses its half. The digits as written have to
    // decide. The integer literal 9007199254740993 is accepted exactly, while the same number with
    // ".0" is not.
    const struct {
        const char* literal;
        // nullopt stands for a refusal, not for an optional read that finds nothing.
        std::optional<std::int64_t> value;
    } cases[] = {
        {"9007199254740991", 9007199254740991LL}, // 2^53 − 1
        {"9007199254740992", 9007199254740992LL}, // 2^53
        {"-9007199254740992", -9007199254740992LL},
        {"9007199254740993", 9007199254740993LL},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9007199254740991.0", 9007199254740991LL},
        {"-9007199254740991.000", -9007199254740991LL},
        {"1e3", 1000},
        {"1.50E+1", 15},
        {"-0.0", 0},
        {"0e-7", 0},
        {"2.", 2}, // Qt also takes a point without digits, or digits after a bare point
        {"-.0e0", 0},
        {"1.5", std::nullopt},
        {"1.0000000000000001", std::nullopt},
        {"0.99999999999999999", std::nullopt},
        {"1e-300", std::nullopt},
        {"9007199254740992.0", std::nullopt},
        {"-9007199254740992.0", std::nullopt},
        {"9007199254740993.0", std::nullopt},
        {"9007199254740993.", std::nullopt},
        {".9007199254740993e16", std::nullopt},
        {"4611686018427387904.5", std::nullopt},
        {"1e16", std::nullopt},
        {"-9223372036854775808.0", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"1e19", std::nullopt},
    };
    for (const auto& c : cases) {
        const QByteArray literal(c.literal);
        // The same number as a field, inside a list, and after blanks that a scanner could trip on.
        const auto r = reader(QByteArray("{\"n\":" + literal + ",\"list\":[ 7 , " + literal + " ]}").constData());
        if (c.value) {
            EXPECT_EQ(r.int64("n"), *c.value) << c.literal;
            EXPECT_EQ(r.list("list", jsonToInt64), (std::vector<std::int64_t>{7, *c.value})) << c.literal;
        } else {
            EXPECT_THROW(r.int64("n"), JsonReadError) << c.literal;
            EXPECT_THROW(r.optionalInteger<std::int64_t>("n"), JsonReadError) << c.literal;
            // The 7 in front is fine, yet one refused element fails the whole list; no shortened
            // list comes back.
            EXPECT_THROW(r.list("list", jsonToInt64), JsonReadError) << c.literal;
        }
        // Wherever a number is expected, every literal reads as the double it denotes.
        EXPECT_EQ(r.number("n"), literal.toDouble()) << c.literal;
        // EXPECT_EQ compares doubles with ==, so this proves equal values but not the sign of a
        // zero: -0.0 and 0.0 pass as the same.
        EXPECT_EQ(r.optionalNumber("n"), literal.toDouble()) << c.literal;
        EXPECT_EQ(r.list("list", jsonToDouble).at(1), literal.toDouble()) << c.literal;
        // ... and nowhere else.
        EXPECT_THROW(r.string("n"), JsonReadError) << c.literal;
        EXPECT_THROW(r.boolean("n"), JsonReadError) << c.literal;
        EXPECT_THROW(r.array("n"), JsonReadError) << c.literal;
        EXPECT_THROW(r.object("n"), JsonReadError) << c.literal;
    }
}

// The refused integers are told apart inside the document text; texts that look like that
// mark stay texts, wherever they stand.
TEST(JsonReader, TextsKeepEveryCharacterAndNeverPassForNumbers)
{
    const auto r = reader("{\"a\":\"\\uFDD0\",\"b\":\"\\ufdd01e16\",\"c\":\"\xEF\xB7\x90\xEF\xB7\x90x\",\"d\":[\"\\uFDD0\\uFDD0\"],"
                          "\"\\uFDD0k\" :1.5,\"e\":\"1\\\"2\",\"f\":\"\\\\\",\"g\":1e16}");
    const QString mark(QChar(0xFDD0));
    EXPECT_EQ(r.string("a"), mark);
    EXPECT_EQ(r.string("b"), mark + QStringLiteral("1e16"));
    EXPECT_EQ(r.string("c"), mark + mark + QStringLiteral("x"));
    EXPECT_EQ(r.list("d", jsonToString), (std::vector<QString>{mark + mark}));
    EXPECT_EQ(r.number(mark + QStringLiteral("k")), 1.5);
    EXPECT_EQ(r.string("e"), QStringLiteral("1\"2"));
    EXPECT_EQ(r.string("f"), QStringLiteral("\\"));
    EXPECT_THROW(r.number("b"), JsonReadError);
    EXPECT_THROW(r.int64("b"), JsonReadError);
    EXPECT_EQ(r.number("g"), 1e16);
    EXPECT_THROW(r.int64("g"), JsonReadError); // read as a number after texts ending in escapes
}

TEST(JsonReader, DocumentsThatAreNotJsonObjectsAreUnreadable)
{
    EXPECT_THROW(parseJsonObject("[1,2]"), JsonReadError);
    EXPECT_THROW(parseJsonObject("{\"a\":"), JsonReadError);
    EXPECT_THROW(parseJsonArray("{}"), JsonReadError);
    EXPECT_NO_THROW(parseJsonArray("[]"));
    // Malformed numbers and texts stay malformed.
    for (const char* document : {"[01]", "[-]", "[.]", "[1e]", "[1e99999]", "[--1]", "[\"1]", "[1-2]", "[007.5]", "[00.9007199254740993e16]"})
        EXPECT_THROW(parseJsonArray(document), JsonReadError) << document;
    // A number never stands where a key belongs, whichever number it is.
    for (const char* document : {"{1e16:0}", "{ 1e16 :0}", "{1:0}", "{1.5:0}", "{\"a\":{9007199254740993.0\n: 1}}",
                                 "{\"locks\":{\"0\":\"O\",-1e300:\"L\"}}"})
        EXPECT_THROW(parseJsonObject(document), JsonReadError) << document;
    // 1e16 is a well-formed number, so its place is what is wrong, and the rule has to hold for
    // objects nested in an array too.
    EXPECT_THROW(parseJsonArray("[{1e16:0}]"), JsonReadError);
}

// Qt's parser drops a raw U+FEFF that opens a text, while its writer writes it raw.
TEST(JsonReader, TextsOpeningWithAByteOrderMarkReadBackAsWritten)
{
    const QString bom(QChar(0xFEFF));
    const QString mark(QChar(0xFDD0));
    QJsonObject inner;
    // Two U+FEFF at the start of the value show whether just one is dropped: reading back with a
    // single one would fail the comparison.
    inner.insert(bom + QStringLiteral("3"), bom + bom + QStringLiteral("Cam 2"));
    inner.insert(QStringLiteral("mitte"), QStringLiteral("a") + bom + QStringLiteral("b"));
    QJsonObject written;
    written.insert(QStringLiteral("label"), bom + QStringLiteral("Cam 1"));
    // Nothing but U+FEFF: were it dropped, both key and value would come back empty.
    written.insert(bom, bom);
    written.insert(QStringLiteral("marke"), bom + mark + QStringLiteral("1e16"));
    written.insert(QStringLiteral("liste"), QJsonArray{bom, bom + QStringLiteral("x"), 1.5});
    written.insert(QStringLiteral("inner"), inner);

    for (const auto format : {QJsonDocument::Compact, QJsonDocument::Indented}) {
        const QByteArray document = QJsonDocument(written).toJson(format);
        // Guards the premise, since escaped output would not exercise the raw case. The literal is
        // split after \xBF because the C and a of "Cam" are hex digits and would be swallowed by
        // the escape.
        ASSERT_TRUE(document.contains("\"\xEF\xBB\xBF" "Cam 1\"")) << "written raw";
        EXPECT_EQ(parseJsonObject(document), written) << document.toStdString();
        EXPECT_EQ(JsonObjectReader(parseJsonObject(document)).string(QStringLiteral("marke")), bom + mark + QStringLiteral("1e16"));
    }
    EXPECT_EQ(parseJsonArray("[\"\\uFEFFx\", \"\\ufeff\"]"), (QJsonArray{bom + QStringLiteral("x"), bom}));
}

TEST(JsonReader, ErrorMessagesAreGermanAndNameTheKey)
{
    try {
        reader(R"({"n":1.5})").integer<int>("n");
        // Reached when nothing was thrown; FAIL records the failure and leaves the test, so the
        // catch cannot hide it.
        FAIL();
    } catch (const JsonReadError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Die Daten konnten nicht gelesen werden")));
        EXPECT_TRUE(error.message().contains(QStringLiteral("„n“")));
        EXPECT_STREQ(error.what(), error.message().toUtf8().constData());
    }
}

TEST(JsonWriter, RefusesNonFiniteNumbers)
{
    EXPECT_EQ(jsonFromDouble(0.25).toDouble(), 0.25);
    // JSON has no notation for NaN or infinity, so the refusal must come before a document is
    // written; 0.25 above is exact in binary and must come back unchanged.
    EXPECT_THROW(jsonFromDouble(std::nan("")), JsonWriteError);
    EXPECT_THROW(jsonFromDouble(INFINITY), JsonWriteError);
    EXPECT_THROW(jsonFromDouble(-INFINITY), JsonWriteError);
}
