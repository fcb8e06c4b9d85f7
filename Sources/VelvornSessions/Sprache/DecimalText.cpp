/*
 * Formats a number for display in a language's locale.
 */
#include "Sprache/DecimalText.h"

#include <QLocale>

namespace velvorn {

QString decimalText(double value, int decimals, AppLanguage language)
{
    QLocale locale(localeIdentifier(language));
    // Without this option, 1234.5 would read "1.234,5" in German.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

} // namespace velvorn
