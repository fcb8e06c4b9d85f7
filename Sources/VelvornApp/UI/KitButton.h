#pragma once

#include <QAbstractButton>
#include <QColor>

#include <variant>

namespace velvorn {

// A filled button: `tint`, or the danger colour when destructive; dark label.
struct PrimaryButtonStyle {
    QColor tint;
    bool isDestructive = false;
};

// A raised button with an outline and a light label.
struct SecondaryButtonStyle {};

using ButtonStyle = std::variant<PrimaryButtonStyle, SecondaryButtonStyle>;

// A button in one of the two styles of the look. The title is painted literally ("&" is
// no mnemonic) and is shown as given: callers look it up first. Given less width than its
// title needs, the title wraps onto further lines.
class KitButton final : public QAbstractButton {
    Q_OBJECT

public:
    KitButton(const QString& title, ButtonStyle style, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    const ButtonStyle& style() const { return m_style; }
    // Another look for the same button: its size stays.
    void setStyle(const ButtonStyle& style);

    // A symbol before the title (or alone, without a title), in the label's colour.
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& name);

    // The fill currently painted behind the label (pressed buttons are lighter; disabled
    // ones neutral in either style).
    QColor currentFill() const;
    // The colour the label is painted in (dimmed while disabled).
    QColor currentLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Tells the focus ring what the current style fills the button with.
    void showStyleToFocusRing();
    QRect titleArea(const QRect& bounds) const;
    // Measured once per title and font: layouts ask for it many times.
    int titleWidth() const;
    // The room the symbol takes before the title, gap included.
    int symbolWidth() const;

    QString m_title;
    QString m_symbol;
    ButtonStyle m_style;
    mutable int m_titleWidth = -1;
};

} // namespace velvorn
