#include "Support/AsyncTest.h"
#include "UI/SaveFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>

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

// Which file a typed name finally saves to, and whether replacing it is still to be asked:
// the dialog has asked only about the name it answered with.
TEST(SaveFileDialog, AnExistingFileUnderTheFinalNameIsAskedAboutUnlessTheDialogDid)
{
    const std::set<QString> existing {QStringLiteral("/p/Probe.json"), QStringLiteral("/p/.Probe.json"),
                                      QStringLiteral("/p/Show.json"), QStringLiteral("/p/Probe."),
                                      QStringLiteral("/p/Bericht.pdf"), QStringLiteral("/p/Show.xml")};
    const auto exists = [&](const QString& path) { return existing.contains(path); };
    const struct {
        const char* answered;
        const char* suffix;
        const char* path;
        bool ask;
    } cases[] = {
        {"/p/Probe.", "json", "/p/Probe.json", true},
        {"/p/.Probe", "json", "/p/.Probe.json", true},
        {"/p/Bericht.", "pdf", "/p/Bericht.pdf", true},
        {"/p/.Show", "xml", "/p/.Show.xml", false},
        {"/p/Show.", "xml", "/p/Show.xml", true},
        // The dialog itself asked about these (its own type added, or the name as typed).
        {"/p/Probe.json", "json", "/p/Probe.json", false},
        {"/p/Show.json", "json", "/p/Show.json", false},
        // Nothing there under the final name.
        {"/p/Neu.", "json", "/p/Neu.json", false},
        {"/p/Neu.json", "json", "/p/Neu.json", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saveTarget(QString::fromUtf8(c.answered), QString::fromUtf8(c.suffix), exists),
                  (SaveTarget {QString::fromUtf8(c.path), c.ask}))
            << c.answered;
    }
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

// Answers the first visible dialog of type Dialog once it is open, however late it comes.
template <typename Dialog>
void answerWhenOpen(std::function<void(Dialog&)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer)] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
                poll->stop();
                poll->deleteLater();
                answer(*dialog);
                return;
            }
        }
    });
    poll->start();
}

void press(QMessageBox& box, QMessageBox::ButtonRole role)
{
    for (QAbstractButton* button : box.buttons()) {
        if (box.buttonRole(button) == role) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button of role " << role;
}

// Typing ".Probe" where ".Probe.json" exists: the dialog asked about ".Probe", which is not
// there, so the file is replaced only after a question of its own. Refused, the dialog
// opens again at the final name.
TEST(SaveFileDialog, AFileTheTypeLeadsToIsReplacedOnlyWhenAgreed)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QDir folder(directory.path());
    const QString existing = folder.filePath(QStringLiteral(".Probe.json"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto typeAndSave = [&](QFileDialog& dialog) {
        dialog.selectFile(folder.filePath(QStringLiteral(".Probe")));
        QMetaObject::invokeMethod(&dialog, "accept"); // protected, but a slot
    };
    const auto ask = [&] {
        return askSaveFileName(nullptr, QStringLiteral("Sichern"), directory.path(), QStringLiteral("JSON (*.json)"),
                               QStringLiteral("json"));
    };

    QString question;
    answerWhenOpen<QFileDialog>([&](QFileDialog& dialog) {
        typeAndSave(dialog);
        answerWhenOpen<QMessageBox>([&](QMessageBox& box) {
            question = box.text();
            press(box, QMessageBox::DestructiveRole);
        });
    });
    EXPECT_EQ(ask(), existing);
    EXPECT_TRUE(question.contains(QStringLiteral(".Probe.json"))) << question.toStdString();

    question.clear();
    QStringList reopenedWith;
    answerWhenOpen<QFileDialog>([&](QFileDialog& dialog) {
        typeAndSave(dialog);
        answerWhenOpen<QMessageBox>([&](QMessageBox& box) {
            question = box.text();
            press(box, QMessageBox::RejectRole);
            answerWhenOpen<QFileDialog>([&](QFileDialog& again) {
                reopenedWith = again.selectedFiles();
                again.reject();
            });
        });
    });
    EXPECT_EQ(ask(), std::nullopt);
    EXPECT_FALSE(question.isEmpty()) << "asked before replacing";
    EXPECT_EQ(reopenedWith, QStringList {existing});
}

} // namespace
} // namespace velvorn
