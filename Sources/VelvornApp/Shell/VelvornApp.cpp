#include "Shell/VelvornApp.h"

#include "Shell/MainWindow.h"
#include "Sprache/Localization.h"
#include "UI/DarkLook.h"
#include "UI/ScrollWheelGuard.h"

#include <QApplication>

namespace velvorn {

VelvornApp::VelvornApp(AppServices services)
    : m_services(std::move(services))
{
    if (m_services.aktualisierung)
        m_aktualisierung = m_services.aktualisierung();
    if (m_services.einstellungenUebernehmen)
        m_services.einstellungenUebernehmen();
    // Dark whatever the system uses.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        applyDarkLook(*application);
        // A wheel turn over a page scrolls it rather than change the value under the pointer.
        m_wheelGuard = std::make_unique<ScrollWheelGuard>();
    }
    if (!m_services.localization)
        m_services.localization = &Localization::shared;
}

VelvornApp::~VelvornApp() = default;

const DeviceGroupStatus* VelvornApp::appState()
{
    if (!m_appStateMade) {
        m_appStateMade = true;
        if (m_services.appState)
            m_appState = m_services.appState();
        if (m_services.seitenEintragen)
            m_services.seitenEintragen(m_services.seiten);
    }
    return m_appState;
}

MainWindow& VelvornApp::window()
{
    if (!m_window) {
        m_window = std::make_unique<MainWindow>(m_services.localization(), [this] { return appState(); },
                                                m_aktualisierung, m_services.seiten);
    }
    return *m_window;
}

void VelvornApp::show()
{
    // At the start the window goes on screen before its content is built, which takes most
    // of the start; the content then stands before the window paints its first frame.
    const bool first = !m_window;
    if (first) {
        m_window = std::make_unique<MainWindow>(MainWindow::WithoutContent{}, m_services.localization(),
                                                [this] { return appState(); }, m_aktualisierung, m_services.seiten);
    }
    MainWindow& shown = *m_window;
    // A minimised window comes back as it was; the desktop may still refuse it the focus.
    shown.setWindowState(shown.windowState() & ~Qt::WindowMinimized);
    shown.show();
    shown.raise();
    shown.activateWindow();
    if (first)
        shown.buildFirstContent();
}

} // namespace velvorn
