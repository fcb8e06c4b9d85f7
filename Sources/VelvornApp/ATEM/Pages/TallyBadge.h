#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace velvorn {

struct TallyState;

// A "PGM" or "PVW" badge: black bold text on the tally colour while lit; unlit, only a
// faint outline and faint text. `fixedSize` gives every badge of a column the same size;
// without it the badge fits its text with 8 points left and right and 3 above and below.
class TallyBadge final : public QWidget {
    Q_OBJECT

public:
    TallyBadge(const QString& text, const QColor& litColor, std::optional<QSize> fixedSize, QWidget* parent = nullptr);

    bool isLit() const { return m_lit; }
    void setLit(bool lit);
    QString text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_litColor;
    std::optional<QSize> m_fixedSize;
    bool m_lit = true;
};

// The pair "PGM" and "PVW" of an input row, 84 points wide, aligned to its right edge.
class TallyMarks final : public QWidget {
    Q_OBJECT

public:
    explicit TallyMarks(QWidget* parent = nullptr);

    // None lights neither badge.
    void setState(const std::optional<TallyState>& state);
    TallyBadge* program() const { return m_program; }
    TallyBadge* preview() const { return m_preview; }

private:
    TallyBadge* m_program;
    TallyBadge* m_preview;
};

} // namespace velvorn
