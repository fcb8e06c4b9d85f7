/*
 * Writes router commands as text: a header line, one line with the port index and the new value,
 * and an empty line that ends the block.
 */
#include "Videohub/VideohubCommandEncoder.h"

#include "Videohub/VideohubProtocol.h"

#include <QStringBuilder>

namespace velvorn::VideohubCommandEncoder {

namespace {

QString block(const QString& header, const QString& line)
{
    // For the header "VIDEO OUTPUT ROUTING" and the line "3 7" this gives "VIDEO OUTPUT
    // ROUTING:\n3 7\n\n". The string builder's % joins the parts in one allocation.
    return header % u":\n" % line % u"\n\n";
}

} // namespace

QString setInputLabel(std::int64_t index, const QString& label)
{
    return block(QStringLiteral("INPUT LABELS"),
                 QString::number(index) + u' ' + VideohubLabelValidator::onOneLine(label));
}

QString setOutputLabel(std::int64_t index, const QString& label)
{
    return block(QStringLiteral("OUTPUT LABELS"),
                 QString::number(index) + u' ' + VideohubLabelValidator::onOneLine(label));
}

QString setRoute(std::int64_t output, std::int64_t input)
{
    return block(QStringLiteral("VIDEO OUTPUT ROUTING"), QString::number(output) % u' ' % QString::number(input));
}

QString setLock(std::int64_t output, VideohubLockState state)
{
    return block(QStringLiteral("VIDEO OUTPUT LOCKS"), QString::number(output) + u' ' + rawValue(state));
}

} // namespace velvorn::VideohubCommandEncoder
