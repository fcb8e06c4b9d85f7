#include "HyperDeck/HyperDeckViewParts.h"
#include "Preferences/MemoryPreferencesStore.h"
#include "Simulator/SimulatorBlatt.h"
#include "Sprache/Localization.h"
#include "Support/ControlPlaces.h"
#include "Verbindungen/BoundField.h"
#include "Verbindungen/NameField.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace velvorn;

namespace {

// The width inside a field's look that its text has: the look's padding and border, and
// the field's own margin beside the text.
int textRoom(const QLineEdit& field)
{
    return field.width() - 2 * (8 + 1) - 2 * 2;
}

} // namespace

// The short label and name fields of the rows, the recorder page's fields and the sheets'
// fields show their placeholder whole in every language, also squeezed into a narrow line.
TEST(PlaceholderFit, EveryPlaceholderStandsWholeInItsField)
{
    const Binding<QString> nothing {[] { return QString(); }, [](const QString&) {}};
    for (const char* language : {"de", "en", "fr"}) {
        SCOPED_TRACE(language);
        const Localization texts(std::make_shared<MemoryPreferencesStore>(), {QString::fromLatin1(language)});
        QWidget line;
        auto* row = new QHBoxLayout(&line);
        QLineEdit* recorderField = HyperDeckViewParts::field(90, [](const QString&) {}, &line);
        HyperDeckViewParts::showPlaceholder(recorderField, 90, texts.text(QStringLiteral("Kürzel")));
        const std::vector<QLineEdit*> fields {
            makeShortLabelField(nothing, texts, &line),
            makeNameField(nothing, texts, &line),
            recorderField,
            BlattTeile::feld(QString(), texts, QStringLiteral("z. B. K1"), 90, &line),
        };
        for (QLineEdit* field : fields)
            row->addWidget(field);
        line.resize(200, 60);
        line.show();
        test::settleLayout();
        for (const QLineEdit* field : fields) {
            const int needed = QFontMetrics(field->font()).horizontalAdvance(field->placeholderText());
            EXPECT_LE(needed, textRoom(*field)) << field->placeholderText().toStdString();
        }
    }
}
