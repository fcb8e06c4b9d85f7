/*
 * Pins down the JSON form of the two saved device records: which keys are written, how the id is
 * spelled, and that a record read back equals the one written. It also fixes which input is
 * tolerated, such as a null model name, and which makes reading throw JsonReadError.
 */
#include "Models/JsonRoundTrip.h"

#include "Models/SwitcherDevice.h"
#include "Models/VideohubDeviceProfile.h"

#include <gtest/gtest.h>

using namespace velvorn;
using velvorn::test::jsonObject;
using velvorn::test::throughJsonText;

namespace {

const QUuid someId = QUuid::fromString(QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"));

} // namespace

TEST(DeviceProfiles, SwitcherDeviceWithoutModelNameHasThreeKeys)
{
    const SwitcherDevice device{someId, QStringLiteral("Regie"), QStringLiteral("10.0.0.5"), std::nullopt};
    const QJsonObject written = device.toJson();
    // The id is written in upper case and without braces, and a missing model name leaves its key
    // out instead of writing null.
    EXPECT_EQ(written, jsonObject(R"({"id":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","name":"Regie","host":"10.0.0.5"})"));
    EXPECT_EQ(throughJsonText(device), device);

    SwitcherDevice named = device;
    // An optional holding an empty string is still set, so it must survive the round trip as such.
    named.modelName = QString();
    EXPECT_NE(named, device); // empty is not absent
    EXPECT_EQ(throughJsonText(named), named);
    // On reading, null counts as absent, and a lower-case id is accepted.
    SwitcherDevice nullModel = SwitcherDevice::fromJson(
        jsonObject(R"({"id":"1b4e28ba-2fa1-11d2-883f-0016d3cca427","name":"Regie","host":"10.0.0.5","modelName":null})"));
    EXPECT_EQ(nullModel, device);

    SwitcherDevice other = device;
    other.id = QUuid::createUuid();
    EXPECT_NE(other, device);
}

TEST(DeviceProfiles, VideohubProfileRoundTripsAndRefusesBadRecords)
{
    const VideohubDeviceProfile router{someId, QStringLiteral("Kreuzschiene"), QStringLiteral("router.local"), 9990};
    EXPECT_EQ(throughJsonText(router), router);

    const auto read = [](const char* json) { return VideohubDeviceProfile::fromJson(jsonObject(json)); };
    // In turn: port missing, port as a string, then ids that are no UUID, in braces, without
    // hyphens, and null. QUuid itself would parse the braced form, so refusing it takes a stricter
    // check.
    const char* refused[] = {
        R"({"id":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","name":"a","host":"h"})",
        R"({"id":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","name":"a","host":"h","port":"9990"})",
        R"({"id":"not-a-uuid","name":"a","host":"h","port":9990})",
        R"({"id":"{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}","name":"a","host":"h","port":9990})",
        R"({"id":"1B4E28BA2FA111D2883F0016D3CCA427","name":"a","host":"h","port":9990})",
        R"({"id":null,"name":"a","host":"h","port":9990})",
    };
    for (const char* json : refused)
        EXPECT_THROW(read(json), JsonReadError) << json;

    // The all-zero id is well formed and must be accepted. QUuid also returns it for text it can't
    // parse, so a null result alone doesn't prove a bad id.
    EXPECT_TRUE(read(R"({"id":"00000000-0000-0000-0000-000000000000","name":"a","host":"h","port":1})").id.isNull());
}
