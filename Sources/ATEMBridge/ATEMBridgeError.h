#pragma once

#include "BMDSwitcherInterfaces.h"
#include "Error.h"

#include <QString>
#include <QVariantMap>

namespace velvorn {

inline constexpr const char* ATEMBridgeErrorDomain = "ATEMBridgeErrorDomain";
// Entries of an error's user information besides its message.
inline constexpr const char* ATEMBridgeConnectFailureReasonKey = "ATEMBridgeConnectFailureReason";
inline constexpr const char* ATEMBridgeHRESULTKey = "ATEMBridgeHRESULT";

enum ATEMBridgeErrorCode : int {
    ATEMBridgeErrorCodeSDKMissing = 1,
    ATEMBridgeErrorCodeConnectFailed = 2,
    ATEMBridgeErrorCodeNotConnected = 3,
    ATEMBridgeErrorCodeFeatureUnavailable = 4,
    ATEMBridgeErrorCodeUnknownPort = 5,
    ATEMBridgeErrorCodeOperationFailed = 7,
};

// An error of the bridge: domain, code, the German message and further entries. The
// switcher client passes it on unchanged.
class ATEMBridgeError : public Error {
public:
    ATEMBridgeError(ATEMBridgeErrorCode code, Message message, QVariantMap userInfo = {});

    QString domain() const { return QString::fromLatin1(ATEMBridgeErrorDomain); }
    ATEMBridgeErrorCode code() const { return m_code; }
    const QVariantMap& userInfo() const { return m_userInfo; }

private:
    ATEMBridgeErrorCode m_code;
    QVariantMap m_userInfo;
};

// A text is a German one of ours, without values.
ATEMBridgeError ATEMErrorWithCode(ATEMBridgeErrorCode code, const Message& message, const QVariantMap& extra = {});
ATEMBridgeError ATEMErrorWithCode(ATEMBridgeErrorCode code, const QString& message, const QVariantMap& extra = {});

// Code 7: "<operation> fehlgeschlagen (HRESULT 0x<eight upper-case hex digits>)."
ATEMBridgeError ATEMErrorFromHRESULT(HRESULT result, const QString& operation);

// Code 3: "Nicht mit dem Switcher verbunden."
ATEMBridgeError ATEMErrorNotConnected();

// Code 4: "Dieser Switcher unterstützt „<feature>“ nicht."
ATEMBridgeError ATEMErrorFeatureUnavailable(const QString& feature);

// The text of a failed connect for the switcher library's failure reason.
QString ATEMConnectFailureText(BMDSwitcherConnectToFailure reason);

} // namespace velvorn
