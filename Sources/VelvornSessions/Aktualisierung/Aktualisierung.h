#pragma once

#include "Aktualisierung/AktualisierungsEinstellungen.h"
#include "Aktualisierung/FeedAbruf.h"
#include "Aktualisierung/Pruefstand.h"
#include "Concurrency/LifetimeGuard.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace velvorn {

class Localization;

// The update check: at start and then once a day it reads the maker's signed feed and,
// when a newer version is offered, asks to be shown (anzeigen()); the user checks at once
// with jetztPruefen(); the window shows it in its dialog. Nothing is downloaded or run: a
// newer version's download page opens in the browser on request. Main thread only.
class Aktualisierung final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds pruefabstand {86400};

    // Opens a web page in the user's browser.
    using SeiteOeffnen = std::function<bool(const QUrl&)>;

    // The instance of the process, over the build's settings; created on first use, on
    // the main thread, and kept until the process ends.
    static Aktualisierung& shared();

    // Starts the first check at once when updates are set up.
    Aktualisierung(AktualisierungsEinstellungen einstellungen, std::unique_ptr<FeedAbruf> abruf,
                   QString eigeneFassung, Localization& localization, SeiteOeffnen seiteOeffnen,
                   QObject* parent = nullptr);
    ~Aktualisierung() override;

    // False while a check runs: the update controls are disabled then.
    bool kannPruefen() const { return m_kannPruefen; }
    // Calls `beobachter` with the current value at once and with every later one, as long
    // as `context` lives.
    QMetaObject::Connection kannPruefenBeobachten(QObject* context, std::function<void(bool)> beobachter);

    const Pruefstand& pruefstand() const { return m_pruefstand; }
    const QString& eigeneFassung() const { return m_eigeneFassung; }

    // The user's check: asks to be shown and checks, unless a check runs already.
    void jetztPruefen();
    // Opens the download page of the version on offer; nothing when none is.
    void downloadSeiteOeffnen();

signals:
    void changed();
    void kannPruefenGeaendert(bool kannPruefen);
    // The check's state is to be shown to the user: on their own check, and when the
    // daily round finds a newer version.
    void anzeigen();

private:
    QCoro::Task<void> pruefen(bool vomBenutzer);
    void setPruefstand(Pruefstand stand);
    void setKannPruefen(bool kannPruefen);

    AktualisierungsEinstellungen m_einstellungen;
    std::unique_ptr<FeedAbruf> m_abruf;
    QString m_eigeneFassung;
    Localization& m_localization;
    SeiteOeffnen m_seiteOeffnen;
    bool m_kannPruefen = false;
    Pruefstand m_pruefstand;
    QTimer m_taeglich;
    LifetimeGuard m_lifetime;
};

} // namespace velvorn
