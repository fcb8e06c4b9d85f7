/*
 * Builds the panel of one box and keeps its widgets and the bound box in step. A change by the
 * user runs through edit, which writes the box back and then lets showValues set the widgets from
 * it. showValues blocks the widgets' signals, so its own updates do not return as edits.
 * Checkboxes and the source menu report at once, whereas a slider writes each value as it moves
 * and reports at its end. The source menu stays empty until the first refresh brings the inputs.
 */
#include "SuperSource/BoxEditor.h"

#include "Sprache/DecimalText.h"
#include "Sprache/Localization.h"
#include "SuperSource/BuilderGeometry.h"
#include "Text/FormatString.h"
#include "UI/EditSlider.h"
#include "UI/PlainLabel.h"
#include "UI/RoundedPanel.h"
#include "UI/RouteBox.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "UI/LanguageFollow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velvorn {

namespace {

class Dot final : public QWidget {
public:
    Dot(QColor colour, QWidget* parent)
        : QWidget(parent)
        , m_colour(std::move(colour))
    {
        setFixedSize(10, 10);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without this the default pen would draw an outline around the dot.
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawEllipse(rect());
    }

private:
    QColor m_colour;
};

QLabel* rowLabel(const QString& text, QWidget* parent)
{
    QLabel* label = plainLabel(text, systemFont(11), Theme::textSecondary(), parent);
    // One width for the labels makes the controls of all rows start at the same place.
    label->setFixedWidth(48);
    return label;
}

} // namespace

// Input 3 gives "Camera3". The same text is stored in the menu entries and written to sourceName,
// and showValues finds the entry by comparing the two. A changed form would leave boxes that carry
// the old one without a chosen entry.
QString cameraTag(std::int64_t inputId)
{
    return QStringLiteral("Camera") + QString::number(inputId);
}

BoxEditor::BoxEditor(Binding<SuperSourceBox> box, const Localization& texts, std::function<void()> onSelect,
                     std::function<void()> onChange, QWidget* parent)
    : PanelBackground(false, parent)
    , m_box(std::move(box))
    , m_texts(texts)
    , m_onSelect(std::move(onSelect))
    , m_onChange(std::move(onChange))
{
    // Colour and number are taken from the box once, here, and do not follow a later change of its
    // index. Numbers shown to the user start at one: index 0 is titled "Fenster 1".
    const SuperSourceBox current = m_box.get();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);

    m_header = new QWidget(this);
    m_header->setCursor(Qt::PointingHandCursor);
    auto* header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(6);
    m_dot = new Dot(BuilderGeometry::boxColor(current.index), m_header);
    header->addWidget(m_dot);
    m_title = plainLabel(QString(), systemFont(13, QFont::DemiBold), Theme::textPrimary(), m_header);
    followLanguage(m_texts, m_title, [this, number = QString::number(current.index + 1)] {
        m_title->setText(formatted(m_texts.text(QStringLiteral("Fenster %@")), {number}));
    });
    header->addWidget(m_title);
    header->addStretch(1);
    m_enabled = new QCheckBox(m_header);
    connect(m_enabled, &QCheckBox::toggled, this,
            [this](bool on) { edit([on](SuperSourceBox& b) { b.isEnabled = on; }, true); });
    header->addWidget(m_enabled);
    column->addWidget(m_header);

    m_sourceRow = new QWidget(this);
    auto* sourceRow = new QHBoxLayout(m_sourceRow);
    sourceRow->setContentsMargins(0, 0, 0, 0);
    sourceRow->addWidget(worded(m_texts, rowLabel(QString(), m_sourceRow), QStringLiteral("Quelle")));
    m_source = new QComboBox(m_sourceRow);
    m_source->setMinimumWidth(60);
    m_source->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chooseOnlyOnPurpose(*m_source);
    // activated comes only from a choice by the user, unlike currentIndexChanged, which would also
    // answer to setCurrentIndex. The first entry carries an empty tag, which clears the box's
    // source name.
    connect(m_source, &QComboBox::activated, this, [this](int index) {
        const QString tag = m_source->itemData(index).toString();
        edit(
            [tag](SuperSourceBox& b) {
                b.sourceName = tag.isEmpty() ? std::nullopt : std::optional<QString>(tag);
            },
            true);
    });
    sourceRow->addWidget(m_source, 1);
    column->addWidget(m_sourceRow);

    // Each row gives label, field, smallest and largest value, step, and whether it belongs to the
    // crop. Crop rows stand together at the end because the crop checkbox is placed before the
    // first of them. At least one is needed, since showValues uses that checkbox without asking
    // whether it exists.
    m_rows = {
        {QStringLiteral("Größe"), &SuperSourceBox::size, 0.05, 1, 0.01, false},
        {QStringLiteral("X"), &SuperSourceBox::x, -32, 32, 0.5, false},
        {QStringLiteral("Y"), &SuperSourceBox::y, -18, 18, 0.5, false},
        {QStringLiteral("Links"), &SuperSourceBox::cropLeft, 0, 16, 0.25, true},
        {QStringLiteral("Rechts"), &SuperSourceBox::cropRight, 0, 16, 0.25, true},
        {QStringLiteral("Oben"), &SuperSourceBox::cropTop, 0, 9, 0.25, true},
        {QStringLiteral("Unten"), &SuperSourceBox::cropBottom, 0, 9, 0.25, true},
    };
    for (NumberRow& row : m_rows) {
        // Made just once, when the first crop row comes up, so the layout puts it directly above
        // the crop rows.
        if (row.crop && !m_crop) {
            m_crop = worded(m_texts, new QCheckBox(this), QStringLiteral("Beschnitt"));
            connect(m_crop, &QCheckBox::toggled, this,
                    [this](bool on) { edit([on](SuperSourceBox& b) { b.isCropped = on; }, true); });
            column->addWidget(m_crop);
        }
        row.row = new QWidget(this);
        auto* line = new QHBoxLayout(row.row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(worded(m_texts, rowLabel(QString(), row.row), row.label));
        row.slider = new EditSlider(Qt::Horizontal, row.row);
        // Sliders count in whole numbers, so one position stands for one step: the size runs from
        // 5 to 100, X from -64 to 64. Rounding matters because a quotient such as 0.05 / 0.01 may
        // fall just short of the whole number, and cutting it off would lose a step.
        row.slider->setRange(int(std::lround(row.minimum / row.step)), int(std::lround(row.maximum / row.step)));
        line->addWidget(row.slider, 1);
        QFont mono = systemFont(11);
        mono.setStyleHint(QFont::Monospace);
        mono.setFamily(QStringLiteral("monospace"));
        row.value = plainLabel(QString(), mono, Theme::textSecondary(), row.row);
        row.value->setFixedWidth(40);
        row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(row.value);
        column->addWidget(row.row);

        // The handler copies field and step and so holds no reference into m_rows. Position 10 of
        // X writes 10 * 0.5 = 5.
        const auto field = row.field;
        const double step = row.step;
        // The box follows every value; the edit is reported once, when the user lets go.
        connect(row.slider, &EditSlider::moved, this,
                [this, field, step](int position) { edit([&](SuperSourceBox& b) { b.*field = position * step; }, false); });
        connect(row.slider, &EditSlider::editFinished, this, [this] { m_onChange(); });
    }
    // "unverändert" and the decimal comma or point follow the language; the rest stays.
    QObject::connect(&m_texts, &Localization::changed, this, [this] {
        // Entry 0 is "unverändert" once the menu has been filled. Replacing its text in place
        // keeps the chosen entry, which a refill would lose.
        if (m_menuFilled && m_source->count() > 0)
            m_source->setItemText(0, m_texts.text(QStringLiteral("unverändert")));
        showValues();
    });
    showValues();
}

// Works on a copy and writes the whole box back, then reads it again through showValues, so the
// widgets show what the binding holds. `change` runs before this returns, which is why the
// slider's handler may pass a lambda that captures by reference. With `finished` false, m_onChange
// is left to the caller.
void BoxEditor::edit(const std::function<void(SuperSourceBox&)>& change, bool finished)
{
    SuperSourceBox box = m_box.get();
    change(box);
    m_box.set(box);
    showValues();
    if (finished)
        m_onChange();
}

void BoxEditor::refresh(bool istGewaehlt, const std::vector<SwitcherInput>& inputs)
{
    if (istGewaehlt != m_istGewaehlt) {
        m_istGewaehlt = istGewaehlt;
        setRaised(istGewaehlt);
        update();
    }
    // The flag is needed besides the comparison: an empty first list equals the initial m_inputs,
    // and the menu would never get its "unverändert" entry.
    if (!m_menuFilled || inputs != m_inputs) {
        m_inputs = inputs;
        m_menuFilled = true;
        const QSignalBlocker blocker(m_source);
        m_source->clear();
        m_source->addItem(m_texts.text(QStringLiteral("unverändert")), QString());
        for (const SwitcherInput& input : m_inputs) {
            // Inputs of other port types are not offered, externalDirect included. A box that
            // names one shows no chosen entry.
            if (input.portType == SwitcherPortType::external)
                m_source->addItem(input.longName, cameraTag(input.id));
        }
    }
    showValues();
}

// Brings all widgets in line with the box. The checkboxes report through toggled, which setChecked
// sends too, so without the blockers a mere refresh would call m_onChange as if the user had
// edited something.
void BoxEditor::showValues()
{
    const SuperSourceBox box = m_box.get();
    {
        const QSignalBlocker blocker(m_enabled);
        m_enabled->setChecked(box.isEnabled);
    }
    {
        const QSignalBlocker blocker(m_crop);
        m_crop->setChecked(box.isCropped);
    }
    // A box without a source name looks for the empty tag and so lands on "unverändert".
    if (m_menuFilled) {
        const QSignalBlocker blocker(m_source);
        // A name no entry carries leaves the menu without a chosen entry.
        m_source->setCurrentIndex(m_source->findData(box.sourceName.value_or(QString())));
    }
    m_sourceRow->setVisible(box.isEnabled);
    m_crop->setVisible(box.isEnabled);
    for (NumberRow& row : m_rows) {
        const double value = box.*row.field;
        // Crop rows need both the box and its crop switched on; the other rows need only the box.
        row.row->setVisible(box.isEnabled && (!row.crop || box.isCropped));
        row.value->setText(decimalText(value, 2, m_texts.language()));
        // A slider held by the user is left alone, so that a rounded value cannot pull it from
        // under the mouse. Its number above follows all the same.
        if (!row.slider->isSliderDown()) {
            const QSignalBlocker blocker(row.slider);
            // Only the slider is limited to the row's range, not the stored value: an X of 40
            // reads as 40 while the slider rests at its end, position 64.
            row.slider->setValue(int(std::lround(std::clamp(value, row.minimum, row.maximum) / row.step)));
        }
    }
}

void BoxEditor::paintEvent(QPaintEvent* event)
{
    PanelBackground::paintEvent(event);
    if (!m_istGewaehlt)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::accent(), 1.5));
    painter.setBrush(Qt::NoBrush);
    // The inset is half the pen's width of 1.5, which keeps the whole outline inside the widget.
    painter.drawPath(roundedPanelPath(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75)));
}

// The header is a direct child, so its geometry and the event's position share the same
// coordinates. Left presses there select the box; other presses go to the base class.
void BoxEditor::mousePressEvent(QMouseEvent* event)
{
    // Presses on the header's labels reach here too; the checkbox takes its own.
    if (event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint())) {
        event->accept();
        m_onSelect();
        return;
    }
    PanelBackground::mousePressEvent(event);
}

} // namespace velvorn
