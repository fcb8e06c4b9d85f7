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
    // A line break or another control character inside the label. The real router's
    // validator never gives it (its encoder turns line breaks into spaces); a simulated
    // router, whose labels are later written into real ones, refuses them outright.
    static VideohubLabelValidationError controlCharacter();

    Kind kind() const { return m_kind; }
    int maxLength() const { return m_maxLength; }
    int actual() const { return m_actual; }

    friend bool operator==(const VideohubLabelValidationError& a, const VideohubLabelValidationError& b)
    {
        return a.m_kind == b.m_kind && a.m_maxLength == b.m_maxLength && a.m_actual == b.m_actual;
    }

private:
    VideohubLabelValidationError(Kind kind, int maxLength, int actual, QString message);

    Kind m_kind;
    int m_maxLength;
    int m_actual;
};

namespace VideohubLabelValidator {

// The label to send (trimmed of whitespace and line breaks), or why it cannot be sent.
std::variant<QString, VideohubLabelValidationError> validate(const QString& label);

} // namespace VideohubLabelValidator

} // namespace velvorn
