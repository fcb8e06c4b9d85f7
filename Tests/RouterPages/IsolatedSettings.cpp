#include <QTemporaryDir>
#include <QtGlobal>

namespace {

// The simulator notice reads the shared text lookup, which reads the user's settings: this
// program gets a settings folder of its own before the application starts.
struct IsolatedSettings {
    QTemporaryDir folder;
    IsolatedSettings() { qputenv("XDG_CONFIG_HOME", folder.path().toUtf8()); }
};

const IsolatedSettings isolatedSettings;

} // namespace
