#include "Json/JsonObjectReader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velvorn;

namespace {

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
    EXPECT_FALSE(r.optionalString("gone").has_value());
    EXPECT_FALSE(r.optionalInteger<int>("missing").has_value());
    EXPECT_EQ(r.optionalInteger<int>("n"), 42);
    EXPECT_EQ(r.integer<int>("n"), r.integer<std::uint8_t>("n"));
}

TEST(JsonReader, RefusesEveryViolation)
{
    using Read = std::function<void(const JsonObjectReader&)>;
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
    EXPECT_EQ(reader(R"({"n":3.0})").integer<int>("n"), 3);
    EXPECT_EQ(reader(R"({"n":-0.0})").integer<int>("n"), 0);
    EXPECT_EQ(reader(R"({"n":1e3})").integer<int>("n"), 1000);
}

TEST(JsonReader, DocumentsThatAreNotJsonObjectsAreUnreadable)
{
    EXPECT_THROW(parseJsonObject("[1,2]"), JsonReadError);
    EXPECT_THROW(parseJsonObject("{\"a\":"), JsonReadError);
    EXPECT_THROW(parseJsonArray("{}"), JsonReadError);
    EXPECT_NO_THROW(parseJsonArray("[]"));
}

TEST(JsonReader, ErrorMessagesAreGermanAndNameTheKey)
{
    try {
        reader(R"({"n":1.5})").integer<int>("n");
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
    EXPECT_THROW(jsonFromDouble(std::nan("")), JsonWriteError);
    EXPECT_THROW(jsonFromDouble(INFINITY), JsonWriteError);
    EXPECT_THROW(jsonFromDouble(-INFINITY), JsonWriteError);
}
