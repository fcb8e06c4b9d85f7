#include <QTemporaryDir>
#include <QtGlobal>

namespace {

// The shell reads and writes the user's settings through the shared text lookup (the
// chosen language). Every test of this program gets a settings folder of its own, set up
// before the application starts, so no test touches the real settings of the user.
struct IsolatedSettings {
    QTemporaryDir folder;
    IsolatedSettings() { qputenv("XDG_CONFIG_HOME", folder.path().toUtf8()); }
};

const IsolatedSettings isolatedSettings;

} // namespace
