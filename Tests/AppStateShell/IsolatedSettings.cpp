#include <QTemporaryDir>
#include <QtGlobal>

namespace {

// The window reads and writes the user's settings (the chosen language, the file dialog's
// last folders). Every test of this program gets a settings folder of its own, set up
// before the application starts, so no test touches the real settings of the user.
struct WindowSettingsFolder {
    QTemporaryDir folder;
    WindowSettingsFolder() { qputenv("XDG_CONFIG_HOME", folder.path().toUtf8()); }
};

const WindowSettingsFolder windowSettingsFolder;

} // namespace
