#pragma once

#include <QPixmap>
#include <QRect>
#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>
#include <memory>

namespace velvorn {

class KitButton;
class Localization;

// Draws one clip row of the list and takes presses on its two buttons: its number, its
// name (in the accent colour for the current clip, on a raised background), its duration,
// "Bereitstellen" and a play symbol. Rows are only drawn when they come into view. The
// keyboard reaches the buttons of the list's current row: it rings the one it is on.
class HyperDeckClipZeile final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using ClipAction = std::function<void(std::int64_t clipId)>;
    enum class Knopf { bereitstellen, abspielen };

    HyperDeckClipZeile(const Localization& localization, ClipAction bereitstellen, ClipAction abspielen,
                       QObject* parent = nullptr);
    ~HyperDeckClipZeile() override;

    // Where the two buttons lie in a row's rectangle.
    QRect bereitstellenRect(const QRect& row) const;
    QRect abspielenRect(const QRect& row) const;
    int rowHeight() const;
    // Takes the words of the current language; the list draws its rows again.
    void retranslate();

    // The button of the current row the keyboard is on, and pressing it.
    Knopf tastaturKnopf() const { return m_tastaturKnopf; }
    void setTastaturKnopf(Knopf knopf) { m_tastaturKnopf = knopf; }
    void drueckeTastaturKnopf(const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    const Localization& m_localization;
    // The kit's buttons, never shown: each row paints their pictures at its own place.
    std::unique_ptr<KitButton> m_bereitstellen;
    std::unique_ptr<KitButton> m_abspielen;
    QPixmap m_bereitstellenBild;
    QPixmap m_abspielenBild;
    QString m_bereitstellenHilfe;
    QString m_abspielenHilfe;
    ClipAction m_onBereitstellen;
    ClipAction m_onAbspielen;
    Knopf m_tastaturKnopf = Knopf::bereitstellen;
};

} // namespace velvorn
