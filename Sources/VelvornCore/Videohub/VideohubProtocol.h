#pragma once

#include "Error.h"

#include <QString>

#include <variant>

namespace velvorn {

// The rules for router port labels.

namespace VideohubLabelLimits {
inline constexpr int labelMaxLength = 32;
} // namespace VideohubLabelLimits

class VideohubLabelValidationError : public Error {
public:
    enum class Kind { tooLong, empty, controlCharacter };

    static VideohubLabelValidationError tooLong(int maxLength, int actual);
    static VideohubLabelValidationError empty();
    // A line break or another control character inside the label. A real router is sent
    // line breaks as spaces, so only the other control characters are refused for it; a
    // simulated router, whose labels are later written into real ones, refuses both.
    static VideohubLabelValidationError controlCharacter();

    Kind kind() const { return m_kind; }
    int maxLength() const { return m_maxLength; }
    int actual() const { return m_actual; }

    friend bool operator==(const VideohubLabelValidationError& a, const VideohubLabelValidationError& b)
    {
        return a.m_kind == b.m_kind && a.m_maxLength == b.m_maxLength && a.m_actual == b.m_actual;
    }

private:
    VideohubLabelValidationError(Kind kind, int maxLength, int actual, Message message);

    Kind m_kind;
    int m_maxLength;
    int m_actual;
};

namespace VideohubLabelValidator {

// The label to send (trimmed of whitespace and line breaks), or why it cannot be sent.
std::variant<QString, VideohubLabelValidationError> validate(const QString& label);

// `label` with every line break inside it (LF, CR or CR LF) written as one space, so that
// it can never end its command block or start another.
QString onOneLine(QString label);

// The text a real router is sent for `label`, which it then reports back: the validated
// label on one line. A control character still inside (TAB, NUL, ESC, DEL, …) is refused,
// as the router would keep it in its label.
std::variant<QString, VideohubLabelValidationError> sendable(const QString& label);

} // namespace VideohubLabelValidator

} // namespace velvorn
