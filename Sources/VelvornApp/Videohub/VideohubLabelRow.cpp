/*
 * Edits one port's label in a text field and sends it to the session on Return or when the field
 * hands on. m_label holds the router's last reported text and m_edited marks typing not yet
 * committed. commit() does not touch m_label: the new text arrives through setPortLabel() once it
 * is reported.
 */
#include "Videohub/VideohubLabelRow.h"

#include "Sprache/Localization.h"
#include "UI/CommitField.h"
#include "UI/DisplayNumber.h"
#include "UI/PlainLabel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"
#include "Videohub/VideohubSession.h"

#include <QHBoxLayout>

namespace velvorn {

namespace {

// Compares composed forms, so an "ü" typed as one character equals a "u" followed by a combining
// diaeresis.
bool sameText(const QString& a, const QString& b)
{
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

} // namespace

VideohubLabelRow::VideohubLabelRow(VideohubSession& session, VideohubPortLabel label, bool isInput,
                                   const Localization& localization, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_label(std::move(label))
    , m_isInput(isInput)
    , m_localization(localization)
    , m_number(plainLabel(displayNumber(m_label.index), systemFont(12), Theme::textSecondary(), this))
    , m_field(new CommitField(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_number->setFixedWidth(28);
    row->addWidget(m_number, 0, Qt::AlignVCenter);
    m_field->setFont(systemFont(12));
    showLabel();
    row->addWidget(m_field, 1);

    // textEdited comes from the user's typing only, so showLabel() does not set the mark.
    connect(m_field, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(m_field, &QLineEdit::returnPressed, this, &VideohubLabelRow::commit);
    connect(m_field, &CommitField::handedOn, this, [this] {
        if (m_edited)
            commit();
    });
    retranslate();
}

void VideohubLabelRow::setPortLabel(const QString& label)
{
    if (label == m_label.label)
        return;
    m_label.label = label;
    // Typing in progress is kept, and a text that already matches is not set again, which would
    // move the cursor.
    if (!m_edited && m_field->text() != label)
        showLabel();
}

void VideohubLabelRow::showLabel()
{
    m_field->setText(m_label.label);
    // A long name shows its beginning until the user goes to its end.
    if (!m_field->hasFocus())
        m_field->setCursorPosition(0);
}

void VideohubLabelRow::setNumberWidth(int width)
{
    m_number->setFixedWidth(width);
}

void VideohubLabelRow::retranslate()
{
    m_field->setPlaceholderText(m_localization.text(QStringLiteral("Label")));
}

void VideohubLabelRow::commit()
{
    // Cleared first, so a handedOn following Return does not send the text a second time.
    m_edited = false;
    const QString text = m_field->text();
    if (sameText(text, m_label.label))
        return;
    if (m_isInput)
        m_session.setInputLabel(m_label.index, text);
    else
        m_session.setOutputLabel(m_label.index, text);
}

} // namespace velvorn
