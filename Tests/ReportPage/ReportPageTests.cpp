#include "FakeReportDesktop.h"
#include "ReportTestKit.h"

#include "Report/ReportPage.h"
#include "UI/KitButton.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velvorn::test {
namespace {

TEST(ReportPage, ButtonsOnlyWithDevicesAndTheLastActionsMessage)
{
    const Localization german = localizationIn("de");
    QTemporaryDir root;
    auto desktop = std::make_shared<FakeReportDesktop>();
    ReportSources sources;
    ReportPage page(german, [&sources] { return sources; }, desktop, PrivateFolder(root.filePath("teilen")));
    EXPECT_FALSE(page.copyButton());

    // Only a recorder is enough.
    sources.hyperDecks = {recorder(QStringLiteral("Deck"), false)};
    page.refresh();
    ASSERT_TRUE(page.copyButton());
    EXPECT_TRUE(page.whatsAppHint()->isHidden());

    page.copyButton()->click();
    EXPECT_EQ(desktop->clipboardFiles.size(), 1u);
    EXPECT_TRUE(page.messageLabel()->text().startsWith(QStringLiteral("In der Zwischenablage")));

    // No service to share with: the error in place of the status, and the WhatsApp hint.
    page.shareButton()->click();
    EXPECT_EQ(page.messageLabel()->text(), QStringLiteral("Die Teilen-Auswahl ließ sich nicht öffnen."));
    EXPECT_FALSE(page.whatsAppHint()->isHidden());

    // Rebuilt (a language change, say): the last result stays.
    page.refresh();
    EXPECT_EQ(page.messageLabel()->text(), QStringLiteral("Die Teilen-Auswahl ließ sich nicht öffnen."));
    EXPECT_FALSE(page.whatsAppHint()->isHidden());
}

} // namespace
} // namespace velvorn::test
