#include "Shell/SettingsOnClose.h"

#include "AppState/Ablagehinweise.h"
#include "Preferences/SettingsPreferencesStore.h"
#include "Sprache/Localization.h"

#include <QEvent>
#include <QMessageBox>
#include <QWidget>

namespace velvorn {

SettingsOnClose::SettingsOnClose(QWidget& window, SettingsPreferencesStore& store, const Localization& localization,
                                 std::chrono::milliseconds limit)
    : QObject(&window)
    , m_window(window)
    , m_store(store)
    , m_localization(localization)
    , m_limit(limit)
{
    window.installEventFilter(this);
}

bool SettingsOnClose::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window || event->type() != QEvent::Close || m_store.writeWaiting(m_limit))
        return QObject::eventFilter(watched, event);
    // The program ends now, whatever the disk does: a write still under way is given up and
    // no longer replaces the file, so that what the box says stays true.
    const SettingsPreferencesStore::End end = m_store.giveUpWriting();
    if (end != SettingsPreferencesStore::End::written) {
        const Message said = end == SettingsPreferencesStore::End::mayStillLand
            ? Ablagehinweise::beimBeendenUngewiss(m_store.filePath())
            : Ablagehinweise::beimBeendenNichtGespeichert(m_store.filePath());
        QMessageBox box(QMessageBox::Warning, m_window.windowTitle(), m_localization.render(said), QMessageBox::Ok,
                        &m_window);
        // A path or a system's words, never markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velvorn
