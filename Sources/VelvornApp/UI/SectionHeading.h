#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace velvorn {

// A page or section heading: a title and, when given, a secondary line below it. Texts are
// shown as given (callers look them up first).
class SectionHeading final : public QWidget {
    Q_OBJECT

public:
    explicit SectionHeading(const QString& title, const std::optional<QString>& subtitle = std::nullopt,
                            QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    // None when the heading has no subtitle.
    QLabel* subtitleLabel() const { return m_subtitle; }

private:
    QLabel* m_title;
    QLabel* m_subtitle = nullptr;
};

} // namespace velvorn
