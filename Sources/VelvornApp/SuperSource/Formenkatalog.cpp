/*
 * Lets the user shape a mask, shows it at once and sends it to a still slot of the media pool. The
 * controls write into the design members and call showState, which redraws the preview and updates
 * the button, the progress bar and the note. Session changes arrive in refresh, which brings the
 * slot picker up to date and ends in showState as well. Preview and upload both take their design
 * from aktuellerEntwurf, so what is seen is what is sent. The busy flag m_laeuft is set in laden
 * and cleared when the coroutine hochladen resumes.
 */
#include "SuperSource/Formenkatalog.h"

#include "ATEM/ATEMSession.h"
#include "Sprache/Localization.h"
#include "SuperSource/MaskenAuswahl.h"
#include "SuperSource/Maskenform.h"
#include "SuperSource/Maskenwerk.h"
#include "UI/KitButton.h"
#include "UI/MessageLine.h"
#include "UI/PlainLabel.h"
#include "UI/RoundedPanel.h"
#include "UI/SystemFont.h"
#include "UI/Theme.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace velvorn {

namespace {

// The design at 320 × 180, fitted into the width at 16:9 on the raised panel colour; left
// out when it cannot be drawn.
class MaskenVorschau final : public QWidget {
public:
    MaskenVorschau(std::function<Maskenentwurf()> entwurf, QWidget* parent)
        : QWidget(parent)
        , m_entwurf(std::move(entwurf))
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Fetches the current design, draws it and keeps the image, so that paintEvent can repeat it
    // without drawing the mask again. The old image is dropped first; when no still comes back,
    // the result is false and showState hides the widget.
    bool zeichnen()
    {
        m_bild.reset();
        if (auto still = Maskenwerk::zeichne(m_entwurf(), 320, 180))
            m_bild = Maskenwerk::alsBild(*still);
        update();
        return m_bild.has_value();
    }

    bool hasHeightForWidth() const override { return true; }
    // Rounded up so that the whole picture fits: a width of 232 needs 130.5 and gets 131, which is
    // also the size hint.
    int heightForWidth(int width) const override { return int(std::ceil(width * 9.0 / 16.0)); }
    QSize sizeHint() const override { return {232, 131}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_bild)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // When the widget is lower than 16:9, the height decides: 232 × 90 gives a picture of 160
        // × 90, starting at x = 36.
        const double width = std::min<double>(this->width(), height() * 16.0 / 9.0);
        const QRectF area((this->width() - width) / 2.0, 0, width, width * 9.0 / 16.0);
        QPainterPath clip;
        clip.addRoundedRect(area, 4, 4);
        // The clip rounds the corners of the fill and the image alike. The fill has to come first,
        // as it shows through where the image is transparent.
        painter.setClipPath(clip);
        painter.fillRect(area, Theme::panelRaised());
        painter.drawImage(area, *m_bild);
    }

private:
    std::function<Maskenentwurf()> m_entwurf;
    std::optional<QImage> m_bild;
};

// A swatch that opens the colour dialog (without opacity).
void faerben(QPushButton* button, const QColor& farbe)
{
    // QColor::name() yields #rrggbb without alpha, so the swatch is painted opaque.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 4px; }")
                              .arg(farbe.name(), Theme::border().name()));
}

// `title` is German, looked up when the dialog opens.
QPushButton* farbKnopf(QColor& farbe, const QString& title, const Localization& texts, std::function<void()> changed,
                       QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFixedSize(36, 20);
    const auto paint = [button, &farbe] { faerben(button, farbe); };
    paint();
    // The handler and paint hold farbe by reference, and texts too is captured by reference, so
    // both must stay in place as long as the button can be clicked. Here they are a member of the
    // catalogue and the application's texts.
    QObject::connect(button, &QPushButton::clicked, button, [button, &farbe, title, &texts, paint, changed] {
        const QColor chosen = QColorDialog::getColor(farbe, button, texts.text(title));
        // A cancelled dialog returns an invalid colour; colour, swatch and preview then stay as
        // they are.
        if (!chosen.isValid())
            return;
        // The order matters: paint reads the new value through the reference, and changed redraws
        // the preview from it.
        farbe = chosen;
        paint();
        changed();
    });
    return button;
}

// The row has no parent yet; addLayout or setLayout at the place of use takes ownership.
QHBoxLayout* zeile(int spacing)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

} // namespace

Formenkatalog::Formenkatalog(ATEMSession& session, const Localization& texts, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_texts(texts)
    , m_flaeche(Qt::black)
    , m_rahmen(QColor::fromRgbF(0.85f, 0.7f, 0.3f, 1.0f))
{
    // The starting design. Its size must lie between 30 and 100, the range of the slider below, or
    // the slider would start at another value than the design holds.
    m_entwurf.form = Maskenform::herz;
    m_entwurf.flaeche = m_flaeche;
    m_entwurf.mitRahmen = true;
    m_entwurf.rahmenfarbe = m_rahmen;
    m_entwurf.rahmenstaerke = 1.2;
    m_entwurf.groesse = 78;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_titel = plainLabel(QString(), systemFont(12, QFont::DemiBold), Theme::textPrimary(), this);
    column->addWidget(m_titel);
    // The preview pulls the design through this callback each time it is drawn and so needs no
    // notice of which setting changed.
    auto* vorschau = new MaskenVorschau([this] { return aktuellerEntwurf(); }, this);
    m_vorschau = vorschau;
    column->addWidget(vorschau);

    m_form = new QComboBox(this);
    // Rows follow the order of alleMaskenformen. The handler below and retranslate both use the
    // row number as an index into that array, so entries must not be sorted or inserted
    // separately.
    for (Maskenform form : alleMaskenformen)
        m_form->addItem(QString(), rawValue(form));
    connect(m_form, &QComboBox::activated, this, [this](int index) {
        m_entwurf.form = alleMaskenformen.at(std::size_t(index));
        showState();
    });
    column->addWidget(m_form);

    auto* flaecheZeile = zeile(8);
    m_flaecheKnopf = farbKnopf(m_flaeche, QStringLiteral("Fläche"), m_texts, [this] { showState(); }, this);
    flaecheZeile->addWidget(m_flaecheKnopf);
    m_flaecheText = plainLabel(QString(), systemFont(11), Theme::textSecondary(), this);
    flaecheZeile->addWidget(m_flaecheText);
    flaecheZeile->addStretch(1);
    column->addLayout(flaecheZeile);

    m_mitRahmen = new QCheckBox(this);
    m_mitRahmen->setFont(systemFont(12));
    // Set before the connection is made: toggled also fires for changes from code, and showState
    // would then meet widgets that do not exist yet.
    m_mitRahmen->setChecked(m_entwurf.mitRahmen);
    connect(m_mitRahmen, &QCheckBox::toggled, this, [this](bool on) {
        m_entwurf.mitRahmen = on;
        showState();
    });
    column->addWidget(m_mitRahmen);
    // A widget wraps this row because a layout cannot be hidden as a whole; showState hides it
    // when the border is off.
    m_rahmenZeile = new QWidget(this);
    auto* rahmenZeile = zeile(8);
    m_rahmenZeile->setLayout(rahmenZeile);
    m_rahmenKnopf = farbKnopf(m_rahmen, QStringLiteral("Rahmenfarbe"), m_texts, [this] { showState(); }, m_rahmenZeile);
    rahmenZeile->addWidget(m_rahmenKnopf);
    m_rahmenText = plainLabel(QString(), systemFont(11), Theme::textSecondary(), m_rahmenZeile);
    rahmenZeile->addWidget(m_rahmenText);
    rahmenZeile->addStretch(1);
    column->addWidget(m_rahmenZeile);

    auto* groesseZeile = zeile(6);
    m_groesseText = plainLabel(QString(), systemFont(11), Theme::textSecondary(), this);
    groesseZeile->addWidget(m_groesseText);
    m_groesse = new QSlider(Qt::Horizontal, this);
    m_groesse->setRange(300, 1000); // tenths of a percent: close to a slider without steps
    // 78 percent is slider position 780, and position 785 comes back as 78.5. As with the check
    // box, the value is set before connecting, so that showState does not run on a half-built
    // panel.
    m_groesse->setValue(int(std::lround(m_entwurf.groesse * 10)));
    connect(m_groesse, &QSlider::valueChanged, this, [this](int value) {
        m_entwurf.groesse = value / 10.0;
        showState();
    });
    groesseZeile->addWidget(m_groesse, 1);
    QFont ziffern = systemFont(11);
    ziffern.setStyleHint(QFont::Monospace);
    m_groesseWert = plainLabel(QString(), ziffern, Theme::textSecondary(), this);
    // The fixed width keeps the slider from changing its length when the number gains or loses a
    // digit.
    m_groesseWert->setFixedWidth(42);
    m_groesseWert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    groesseZeile->addWidget(m_groesseWert);
    column->addLayout(groesseZeile);

    m_platz = new QComboBox(this);
    // The picker's width does not follow its longest entry, so a long still name cannot widen the
    // panel.
    m_platz->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The slot's own index is remembered rather than the row, so the choice survives a refill of
    // the picker.
    connect(m_platz, &QComboBox::activated, this,
            [this](int index) { m_platzIndex = m_platz->itemData(index).toLongLong(); });
    column->addWidget(m_platz);

    m_button = new KitButton(QString(), SecondaryButtonStyle{}, this);
    connect(m_button, &KitButton::clicked, this, &Formenkatalog::laden);
    column->addWidget(m_button);
    m_fortschritt = new QProgressBar(this);
    m_fortschritt->setRange(0, 0); // the upload reports no steps: a running bar
    m_fortschritt->setTextVisible(false);
    m_fortschritt->setFixedHeight(6);
    column->addWidget(m_fortschritt);
    m_hinweisLabel = new MessageLine(2, systemFont(11), Theme::success(), this);
    column->addWidget(m_hinweisLabel);

    connect(&m_session, &ATEMSession::changed, this, &Formenkatalog::refresh);
    connect(&m_texts, &Localization::changed, this, &Formenkatalog::retranslate);
    // Must come last: it fills in the words left empty above and, through refresh and showState,
    // touches nearly all the widgets created here.
    retranslate();
}

// The words only: the entries, the choices and the design stay.
void Formenkatalog::retranslate()
{
    m_titel->setText(m_texts.text(QStringLiteral("Formenkatalog")));
    for (std::size_t i = 0; i < alleMaskenformen.size(); ++i)
        m_form->setItemText(int(i), m_texts.text(deutscherName(alleMaskenformen[i])));
    m_flaecheText->setText(m_texts.text(QStringLiteral("Fläche")));
    m_mitRahmen->setText(m_texts.text(QStringLiteral("Mit Rahmen")));
    m_rahmenText->setText(m_texts.text(QStringLiteral("Rahmenfarbe")));
    m_groesseText->setText(m_texts.text(QStringLiteral("Größe")));
    // Row i belongs to stillSlots[i] of m_pool, the pool the rows were filled from. The session
    // may already hold a newer one; refresh below then refills the picker.
    if (m_pool) {
        for (int i = 0; i < m_platz->count() && i < int(m_pool->stillSlots.size()); ++i)
            m_platz->setItemText(i, MaskenAuswahl::platzText(m_pool->stillSlots[std::size_t(i)], m_texts));
    }
    refresh();
}

Formenkatalog::~Formenkatalog() = default;

Maskenentwurf Formenkatalog::aktuellerEntwurf() const
{
    // The colour buttons change m_flaeche and m_rahmen, while the colours inside m_entwurf keep
    // their starting values. Using m_entwurf directly would therefore miss a colour chosen later.
    Maskenentwurf entwurf = m_entwurf;
    entwurf.flaeche = m_flaeche;
    entwurf.rahmenfarbe = m_rahmen;
    return entwurf;
}

std::optional<QString> Formenkatalog::hinweis() const
{
    // The note is stored as a message and rendered on request, so it follows a change of language.
    if (!m_hinweis)
        return std::nullopt;
    return m_texts.render(*m_hinweis);
}

void Formenkatalog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A pool the session already has is not requested again; while there is none, showing the
    // widget anew asks once more.
    if (!m_session.mediaPool())
        poolLesen();
}

QCoro::Task<void> Formenkatalog::poolLesen()
{
    // The token is taken before the first wait. If the widget goes away meanwhile, the wait ends
    // in CancellationError, and the empty handler leaves without touching a member.
    const auto alive = m_lifetime.token();
    try {
        co_await alive(m_session.refreshMediaPool());
    } catch (const CancellationError&) {
    }
}

void Formenkatalog::refresh()
{
    // Clearing, filling and selecting all move the current row; the blocker keeps these changes
    // from being signalled as if they were a choice.
    const QSignalBlocker blocker(m_platz);
    // Refilled only when the pool changed, so an open menu stays open.
    if (m_session.mediaPool() != m_pool) {
        // The copy must match the rows at all times, because retranslate looks up slots in it by
        // row number.
        m_pool = m_session.mediaPool();
        m_platz->clear();
        if (m_pool) {
            for (const MediaPoolSlot& slot : m_pool->stillSlots)
                m_platz->addItem(MaskenAuswahl::platzText(slot, m_texts), QVariant::fromValue<qlonglong>(slot.index));
        }
    }
    // If the remembered slot is not in the pool, findData gives -1 and the picker shows no choice.
    // m_platzIndex is kept, so the slot is selected again once the pool contains it.
    m_platz->setCurrentIndex(m_platz->findData(QVariant::fromValue<qlonglong>(m_platzIndex)));
    showState();
}

void Formenkatalog::showState()
{
    // The cast holds because the constructor stores a MaskenVorschau here; the member is a plain
    // QWidget since that class is local to this source. zeichnen runs on every call, so a moving
    // slider redraws the mask at each step.
    m_vorschau->setVisible(static_cast<MaskenVorschau*>(m_vorschau)->zeichnen());
    m_rahmenZeile->setVisible(m_entwurf.mitRahmen);
    // The cast cuts off the tenths: 78.5 is shown as 78 %, while the design keeps 78.5.
    m_groesseWert->setText(QString::asprintf("%lld", static_cast<long long>(m_entwurf.groesse)) + QStringLiteral(" %"));
    m_button->setTitle(m_texts.text(m_laeuft ? QStringLiteral("Wird geladen …") : QStringLiteral("In den Mischer laden")));
    m_button->setEnabled(!m_laeuft && MaskenAuswahl::kannLaden(m_session));
    m_fortschritt->setVisible(m_laeuft);
    m_hinweisLabel->setText(hinweis().value_or(QString()));
}

void Formenkatalog::laden()
{
    // laden is public and can be called without the button, so disabling the button alone would
    // not prevent a second upload during the first.
    if (m_laeuft)
        return;
    // The flag is set before showState, which reads it to disable the button, change its title and
    // show the bar. The note of the previous upload goes at the same time.
    m_laeuft = true;
    m_hinweis.reset();
    showState();
    // Design and slot are passed by value, so the controls may be moved during the upload without
    // affecting it. The coroutine starts at once and runs on without its task being kept.
    hochladen(aktuellerEntwurf(), m_platzIndex);
}

QCoro::Task<void> Formenkatalog::hochladen(Maskenentwurf entwurf, std::int64_t platz)
{
    const auto alive = m_lifetime.token();
    try {
        const bool ok = co_await alive(m_session.maskeLaden(std::move(entwurf), platz, 0));
        // Reached on success and on failure, so the button becomes usable again either way. After
        // a cancellation nothing here runs, as the widget is gone.
        m_laeuft = false;
        // Slots count from 0 inside and from 1 on screen: platz 2 is reported as slot 3. A failed
        // upload leaves no note.
        if (ok)
            m_hinweis = Message(QStringLiteral("Die Maske liegt auf Platz %@ und vor den Fenstern."),
                                {QString::number(platz + 1)});
        else
            m_hinweis.reset();
        showState();
    } catch (const CancellationError&) {
    }
}

} // namespace velvorn
