/*
 * Builds the bridge's error values: a code, a German message and a map of further entries. The
 * helpers choose code and text for one kind of failure and go through ATEMErrorWithCode to the
 * constructor, which hands the message to the base class and keeps the other two. Nothing here
 * throws or keeps shared state; the caller decides whether to throw the returned value or pass it
 * on.
 */
#include "ATEMBridgeError.h"

namespace velvorn {

ATEMBridgeError::ATEMBridgeError(ATEMBridgeErrorCode code, Message message, QVariantMap userInfo)
    : Error(std::move(message))
    , m_code(code)
    , m_userInfo(std::move(userInfo))
{
}

ATEMBridgeError ATEMErrorWithCode(ATEMBridgeErrorCode code, const Message& message, const QVariantMap& extra)
{
    return ATEMBridgeError(code, message, extra);
}

ATEMBridgeError ATEMErrorWithCode(ATEMBridgeErrorCode code, const QString& message, const QVariantMap& extra)
{
    return ATEMBridgeError(code, Message(message), extra);
}

ATEMBridgeError ATEMErrorFromHRESULT(HRESULT result, const QString& operation)
{
    // The cast to unsigned keeps a negative result from printing with a minus sign: -2147467259
    // gives 80004005, and 1 is padded to 00000001.
    const QString hex = QString::number(static_cast<std::uint32_t>(result), 16).toUpper().rightJustified(8, u'0');
    // The operation is named in our words; the code is shown as it is.
    const Message message(QStringLiteral("%1$@ fehlgeschlagen (HRESULT 0x%2$@)."), {Message(operation), hex});
    // The map carries the same 32 bits as a signed number, beside the hex form in the text.
    return ATEMErrorWithCode(ATEMBridgeErrorCodeOperationFailed, message,
                             {{QString::fromLatin1(ATEMBridgeHRESULTKey), static_cast<qint32>(result)}});
}

ATEMBridgeError ATEMErrorNotConnected()
{
    return ATEMErrorWithCode(ATEMBridgeErrorCodeNotConnected, QStringLiteral("Nicht mit dem Switcher verbunden."));
}

ATEMBridgeError ATEMErrorFeatureUnavailable(const QString& feature)
{
    return ATEMErrorWithCode(ATEMBridgeErrorCodeFeatureUnavailable,
                             Message(QStringLiteral("Dieser Switcher unterstützt „%@“ nicht."), {Message(feature)}));
}

QString ATEMConnectFailureText(BMDSwitcherConnectToFailure reason)
{
    switch (reason) {
    case bmdFourCC("cfnr"): return QStringLiteral("Keine Antwort vom Switcher");
    case bmdFourCC("cfif"): return QStringLiteral("Inkompatible Firmware");
    case bmdFourCC("cfcd"): return QStringLiteral("Beschädigte Daten empfangen");
    case bmdFourCC("cfss"): return QStringLiteral("Zustandsabgleich fehlgeschlagen");
    case bmdFourCC("cfst"): return QStringLiteral("Zustandsabgleich hat zu lange gedauert");
    // A reason without a case still yields a text, so the result is never empty.
    default: return QStringLiteral("Unbekannter Fehler");
    }
}

} // namespace velvorn
