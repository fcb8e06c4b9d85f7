#include "UI/SaveFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace velvorn {
namespace {

TEST(SaveFileDialog, ANameWithoutTypeGetsTheDialogsType)
{
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"Probe", "Probe.json"},
        {"/home/regie/Probe", "/home/regie/Probe.json"},
        {"/home/regie.v2/Probe", "/home/regie.v2/Probe.json"},
        {"Probe.", "Probe.json"},
        {".Probe", ".Probe.json"},
        {"Probe.json", "Probe.json"},
        {"Probe.JSON", "Probe.JSON"},
        {"Probe.txt", "Probe.txt"},
        {"Show 2.1", "Show 2.1"},
        {"/home/regie/Probe.json", "/home/regie/Probe.json"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withFileType(QString::fromUtf8(c.typed), QStringLiteral("json")), QString::fromUtf8(c.saved))
            << c.typed;
    EXPECT_EQ(withFileType(QStringLiteral("Bericht"), QStringLiteral("pdf")), QStringLiteral("Bericht.pdf"));
    EXPECT_EQ(withFileType(QStringLiteral("Show"), QStringLiteral("xml")), QStringLiteral("Show.xml"));
}

// Answers the file dialog that is open once the event loop runs.
void answerDialog(std::function<void(QFileDialog&)> answer)
{
    QTimer::singleShot(0, [answer = std::move(answer)] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
                answer(*dialog);
                return;
            }
        }
        ADD_FAILURE() << "no file dialog open";
    });
}

// Qt's own dialog, answered as a user would: a name typed without type comes back with it.
TEST(SaveFileDialog, TheDialogAnswersWithTheType)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString typed = QDir(directory.path()).filePath(QStringLiteral("Show"));
    answerDialog([typed](QFileDialog& dialog) {
        dialog.selectFile(typed);
        QMetaObject::invokeMethod(&dialog, "accept"); // protected, but a slot
    });
    const auto chosen = askSaveFileName(nullptr, QStringLiteral("Sichern"), directory.path(),
                                        QStringLiteral("XML (*.xml)"), QStringLiteral("xml"));
    EXPECT_EQ(chosen, QDir(directory.path()).filePath(QStringLiteral("Show.xml")));

    answerDialog([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(askSaveFileName(nullptr, QStringLiteral("Sichern"), directory.path(), QStringLiteral("XML (*.xml)"),
                              QStringLiteral("xml")),
              std::nullopt);
}

} // namespace
} // namespace velvorn
