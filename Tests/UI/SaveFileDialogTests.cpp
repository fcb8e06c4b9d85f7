#include "Support/AsyncTest.h"
#include "Support/DialogAnswers.h"
#include "Support/WindowShots.h"
#include "Sprache/Localization.h"
#include "Text/FormatString.h"
#include "UI/DarkLook.h"
#include "UI/SaveFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace velvorn {
namespace {

using test::answerWhenOpen;
using test::DialogAnswerer;
using test::pressKeyIn;

// A file of the folder that is there before the dialog opens.
bool placeFile(const QString& path, const QByteArray& contents = {})
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Each save dialog writes its own type: a name that does not end in it gets it added, a
// name of another type keeps that type in front of it.
TEST(SaveFileDialog, ANameNotEndingInTheDialogsTypeGetsIt)
{
    const struct {
        const char* typed;
        const char* suffix;
        const char* saved;
    } cases[] = {
        {"Probe", "json", "Probe.json"},
        {"/home/regie/Probe", "json", "/home/regie/Probe.json"},
        {"/home/regie.v2/Probe", "json", "/home/regie.v2/Probe.json"},
        {"/home/regie.json/Probe", "json", "/home/regie.json/Probe.json"},
        {"Probe.", "json", "Probe.json"},
        {".Probe", "json", ".Probe.json"},
        {".json", "json", ".json.json"},
        {"Probe.json", "json", "Probe.json"},
        {"Probe.JSON", "json", "Probe.JSON"},
        {"Projekt.Json", "json", "Projekt.Json"},
        {"/home/regie/Probe.json", "json", "/home/regie/Probe.json"},
        {"Projekt.pdf", "json", "Projekt.pdf.json"},
        {"Projekt.txt", "json", "Projekt.txt.json"},
        {"Probe.json.", "json", "Probe.json.json"},
        {"Projekt.jsonx", "json", "Projekt.jsonx.json"},
        {"Show 2.1", "json", "Show 2.1.json"},
        {"Bericht", "pdf", "Bericht.pdf"},
        {"Uebersicht.json", "pdf", "Uebersicht.json.pdf"},
        {"Uebersicht.PDF", "pdf", "Uebersicht.PDF"},
        {"Show", "xml", "Show.xml"},
        {"Layout.txt", "xml", "Layout.txt.xml"},
        {"Layout.Xml", "xml", "Layout.Xml"},
        {"", "json", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withFileType(QString::fromUtf8(c.typed), QString::fromUtf8(c.suffix)), QString::fromUtf8(c.saved))
            << c.typed << " in the " << c.suffix << " dialog";
}

// Which file a typed name finally saves to, and whether replacing it is to be asked: Qt's
// dialog asks about nothing, so every existing file under the final name is asked about.
TEST(SaveFileDialog, AnExistingFileUnderTheFinalNameIsAskedAbout)
{
    const std::set<QString> existing {QStringLiteral("/p/Probe.json"),     QStringLiteral("/p/.Probe.json"),
                                      QStringLiteral("/p/Show.json"),      QStringLiteral("/p/Probe."),
                                      QStringLiteral("/p/Bericht.pdf"),    QStringLiteral("/p/Show.xml"),
                                      QStringLiteral("/p/Projekt.pdf.json"), QStringLiteral("/p/Layout.txt")};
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
        {"/p/Projekt.pdf", "json", "/p/Projekt.pdf.json", true},
        // The file as typed is left alone; the final name is free.
        {"/p/Layout.txt", "xml", "/p/Layout.txt.xml", false},
        {"/p/Uebersicht.json", "pdf", "/p/Uebersicht.json.pdf", false},
        // The name as answered is the final one.
        {"/p/Probe.json", "json", "/p/Probe.json", true},
        {"/p/Show.json", "json", "/p/Show.json", true},
        {"/p/Show.xml", "xml", "/p/Show.xml", true},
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
    ASSERT_TRUE(placeFile(existing));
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

// Puts `name` into the open save dialog's name field and presses Return there, as a user does.
void enterName(QFileDialog& dialog, const QString& name)
{
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->setText(name);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
}

// Every replace question there is, agreed to, in the order asked: Qt's own (its Yes), and
// the application's (its destructive answer).
class ReplaceQuestions {
public:
    ReplaceQuestions()
        : m_answerer([this](QMessageBox& box) {
            m_asked << box.text();
            if (box.standardButtons() & QMessageBox::Yes)
                box.button(QMessageBox::Yes)->click();
            else
                press(box, QMessageBox::DestructiveRole);
        })
    {
    }
    const QStringList& asked() const { return m_asked; }

private:
    QStringList m_asked;
    DialogAnswerer<QMessageBox> m_answerer;
};

// Each dialog saves its own type, whatever type the typed name has; a file already there
// under the final name is asked about, one under the typed name is left alone.
TEST(SaveFileDialog, TheDialogSavesItsOwnTypeAndAsksAboutTheFinalName)
{
    const struct {
        const char* filter;
        const char* suffix;
        const char* typed;
        const char* existing;
        const char* saved;
        bool asked;
    } cases[] = {
        {"JSON (*.json)", "json", "Projekt.pdf", "Projekt.pdf", "Projekt.pdf.json", false},
        {"JSON (*.json)", "json", "Projekt.txt", nullptr, "Projekt.txt.json", false},
        {"JSON (*.json)", "json", "Projekt.JSON", nullptr, "Projekt.JSON", false},
        {"PDF (*.pdf)", "pdf", "Uebersicht.json", nullptr, "Uebersicht.json.pdf", false},
        {"XML (*.xml)", "xml", "Layout.txt", nullptr, "Layout.txt.xml", false},
        {"JSON (*.json)", "json", "Projekt.pdf", "Projekt.pdf.json", "Projekt.pdf.json", true},
    };
    for (const auto& c : cases) {
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QDir folder(directory.path());
        if (c.existing) {
            ASSERT_TRUE(placeFile(folder.filePath(QString::fromUtf8(c.existing))));
        }
        const ReplaceQuestions replaceQuestions;
        const QStringList& questions = replaceQuestions.asked();
        answerWhenOpen<QFileDialog>([&](QFileDialog& dialog) { enterName(dialog, QString::fromUtf8(c.typed)); });
        EXPECT_EQ(askSaveFileName(nullptr, QStringLiteral("Sichern"), directory.path(), QString::fromUtf8(c.filter),
                                  QString::fromUtf8(c.suffix)),
                  folder.filePath(QString::fromUtf8(c.saved)))
            << c.typed;
        ASSERT_EQ(questions.size(), c.asked ? 1 : 0) << c.typed;
        if (c.asked) {
            EXPECT_TRUE(questions.constFirst().contains(QString::fromUtf8(c.saved))) << questions.constFirst().toStdString();
        }
    }
}

// Typing the name of an existing file of another type, or of the dialog's own: exactly one
// question, about the file that will be written, in the project's, the PDF's and the
// macro's dialog; none where only the typed name exists, as that file stays as it is.
TEST(SaveFileDialog, OneQuestionAboutTheFileWrittenAndNoneAboutTheNameTyped)
{
    const struct {
        const char* filter;
        const char* suffix;
        const char* typed;
        std::vector<const char*> existing;
        const char* saved;
        bool asked;
    } cases[] = {
        {"JSON (*.json)", "json", "Projekt.txt", {"Projekt.txt"}, "Projekt.txt.json", false},
        {"JSON (*.json)", "json", "Projekt.txt", {"Projekt.txt", "Projekt.txt.json"}, "Projekt.txt.json", true},
        {"JSON (*.json)", "json", "Projekt.json", {"Projekt.json"}, "Projekt.json", true},
        {"JSON (*.json)", "json", "Projekt", {"Projekt.json"}, "Projekt.json", true},
        {"PDF (*.pdf)", "pdf", "Uebersicht.txt", {"Uebersicht.txt", "Uebersicht.txt.pdf"}, "Uebersicht.txt.pdf", true},
        {"PDF (*.pdf)", "pdf", "Uebersicht.pdf", {"Uebersicht.pdf"}, "Uebersicht.pdf", true},
        {"XML (*.xml)", "xml", "Layout.txt", {"Layout.txt"}, "Layout.txt.xml", false},
        {"XML (*.xml)", "xml", "Layout.xml", {"Layout.xml"}, "Layout.xml", true},
    };
    for (const auto& c : cases) {
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QDir folder(directory.path());
        for (const char* name : c.existing)
            ASSERT_TRUE(placeFile(folder.filePath(QString::fromUtf8(name)), "alt"));
        const ReplaceQuestions questions;
        answerWhenOpen<QFileDialog>([&](QFileDialog& dialog) { enterName(dialog, QString::fromUtf8(c.typed)); });
        EXPECT_EQ(askSaveFileName(nullptr, QStringLiteral("Sichern"), directory.path(), QString::fromUtf8(c.filter),
                                  QString::fromUtf8(c.suffix)),
                  folder.filePath(QString::fromUtf8(c.saved)))
            << c.typed;
        const QString expected = formatted(
            Localization::shared().text(QStringLiteral("„%@“ gibt es schon. Soll die Datei ersetzt werden?")),
            {QString::fromUtf8(c.saved)});
        EXPECT_EQ(questions.asked(), c.asked ? QStringList {expected} : QStringList {})
            << c.typed << " asked: " << questions.asked().join(QStringLiteral(" | ")).toStdString();
    }
}

// ".Probe", Return, then Return (or Escape) on the question: the safe answer is the default
// and Escape's, so the existing ".Probe.json" stays as it was and the dialog opens again.
TEST(SaveFileDialog, ReturnOrEscapeOnTheReplaceQuestionKeepsTheFile)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QDir folder(directory.path());
        const QString existing = folder.filePath(QStringLiteral(".Probe.json"));
        ASSERT_TRUE(placeFile(existing, "alt"));
        QString question;
        QString defaultAnswer;
        QString escapeAnswer;
        QStringList reopenedWith;
        answerWhenOpen<QFileDialog>([&](QFileDialog& dialog) {
            enterName(dialog, QStringLiteral(".Probe"));
            answerWhenOpen<QMessageBox>([&](QMessageBox& box) {
                question = box.text();
                defaultAnswer = box.defaultButton() ? box.defaultButton()->text() : QString();
                escapeAnswer = box.escapeButton() ? box.escapeButton()->text() : QString();
                pressKeyIn(box, key);
                answerWhenOpen<QFileDialog>([&](QFileDialog& again) {
                    reopenedWith = again.selectedFiles();
                    pressKeyIn(again, Qt::Key_Escape);
                });
            });
        });
        EXPECT_EQ(askSaveFileName(nullptr, QStringLiteral("Sichern"), directory.path(), QStringLiteral("JSON (*.json)"),
                                  QStringLiteral("json")),
                  std::nullopt)
            << key;
        EXPECT_TRUE(question.contains(QStringLiteral(".Probe.json"))) << key;
        // In whichever language the tests before left the window.
        const QString cancel = Localization::shared().text(QStringLiteral("Abbrechen"));
        EXPECT_EQ(defaultAnswer, cancel) << key;
        EXPECT_EQ(escapeAnswer, cancel) << key;
        EXPECT_EQ(reopenedWith, QStringList {existing}) << key;
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("alt")) << key;
    }
}

// The replace question in each language of the window, in the dark look: the safe answer
// is the default button and has the focus, no text is cut, and the picture is dark.
TEST(SaveFileDialog, TheReplaceQuestionShowsItsSafeDefaultInEveryLanguage)
{
    applyDarkLook(*qApp);
    Localization& texts = Localization::shared();
    const AppLanguage before = texts.language();
    for (const AppLanguage language : allAppLanguages) {
        texts.setLanguage(language);
        const std::string where = rawValue(language).toStdString();
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QDir folder(directory.path());
        ASSERT_TRUE(placeFile(folder.filePath(QStringLiteral(".Probe.json"))));
        bool shown = false;
        answerWhenOpen<QFileDialog>([&](QFileDialog& dialog) {
            enterName(dialog, QStringLiteral(".Probe"));
            answerWhenOpen<QMessageBox>([&](QMessageBox& box) {
                shown = true;
                for (int pass = 0; pass < 3; ++pass) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                const QImage image = box.grab().toImage();
                test::keep(image, QStringLiteral("replace-question-") + rawValue(language));

                auto* safe = qobject_cast<QPushButton*>(box.escapeButton());
                ASSERT_NE(safe, nullptr) << where;
                EXPECT_EQ(safe->text(), texts.text(QStringLiteral("Abbrechen"))) << where;
                EXPECT_EQ(box.defaultButton(), safe) << where;
                EXPECT_TRUE(safe->isDefault()) << where;
                EXPECT_EQ(box.focusWidget(), safe) << where;
                EXPECT_EQ(box.text(), formatted(texts.text(QStringLiteral("„%@“ gibt es schon. Soll die Datei ersetzt werden?")),
                                                {QStringLiteral(".Probe.json")}))
                    << where;
                for (QAbstractButton* button : box.buttons()) {
                    EXPECT_GE(button->width(), button->sizeHint().width()) << where << ": " << button->text().toStdString();
                    EXPECT_TRUE(box.rect().contains(QRect(button->mapTo(&box, QPoint()), button->size()))) << where;
                }
                auto* message = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(message, nullptr) << where;
                EXPECT_EQ(message->textFormat(), Qt::PlainText) << where;
                EXPECT_GE(message->width(), std::min(message->sizeHint().width(), message->maximumWidth())) << where;
                if (message->wordWrap()) {
                    EXPECT_GE(message->height(), message->heightForWidth(message->width())) << where;
                }
                EXPECT_TRUE(box.rect().contains(QRect(message->mapTo(&box, QPoint()), message->size()))) << where;
                long long lightness = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        lightness += image.pixelColor(x, y).lightness();
                EXPECT_LT(lightness / (qint64(image.width()) * image.height()), 90) << where << ": dark";

                pressKeyIn(box, Qt::Key_Escape);
                answerWhenOpen<QFileDialog>([](QFileDialog& again) { again.reject(); });
            });
        });
        EXPECT_EQ(askSaveFileName(nullptr, QStringLiteral("Sichern"), directory.path(), QStringLiteral("JSON (*.json)"),
                                  QStringLiteral("json")),
                  std::nullopt)
            << where;
        EXPECT_TRUE(shown) << where;
    }
    texts.setLanguage(before);
}

} // namespace
} // namespace velvorn
