#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QString>
#include <QStringList>

#include "Text/Message.h"

#include <optional>
#include <vector>

namespace velvorn {

class Localization;
class PreferencesWriteStatus;

// What the window says about what is kept between runs: that the settings cannot be kept
// (from the first write of the preferences store that fails until one works), which lines
// of the settings file the store kept aside as it started, that the stored device list
// could not be read, and which simulators came back from their model's
// defaults because their stored state could not be read. What could not be read is kept
// aside; until a write has stored everything changed, the copy waits with every other
// change and is said to be set aside only then. A write that hangs is told like one that
// failed. Main thread.
class Ablagehinweise final : public QObject {
    Q_OBJECT

public:
    // Follows the store's write status; none: only the simulators.
    explicit Ablagehinweise(PreferencesWriteStatus* schreibstand, QObject* parent = nullptr);

    // Where the settings could not be written; none while they are kept.
    std::optional<QString> nichtGespeichertIn() const;
    // The simulators whose stored state could not be read, by the names they are shown with.
    const QStringList& nichtWiederhergestellt() const { return m_nichtWiederhergestellt; }
    void setNichtWiederhergestellt(QStringList namen);
    // Whether the stored device list was there but could not be read.
    bool listeUnlesbar() const { return m_listeUnlesbar; }
    void setListeUnlesbar(bool unlesbar);

    // Every notice, in the order shown.
    std::vector<Message> meldungen() const;
    // Every notice in the window's language, in the order shown.
    QStringList texte(const Localization& localization) const;

    // The notices, one function each; the path and the name stay as they are in every language.
    static Message nichtGespeichert(const QString& pfad);
    static Message nichtWiederhergestelltMeldung(const QString& simulator);
    static Message nichtWiederhergestelltWartetMeldung(const QString& simulator);
    static Message listeUnlesbarMeldung();
    static Message listeUnlesbarWartetMeldung();
    // Lines of the settings file that would not be written back as they are (their keys),
    // and the key they are kept under.
    static Message zeilenBeiseiteMeldung(const QStringList& schluessel, const QString& unter);
    static Message zeilenBeiseiteWartetMeldung(const QStringList& schluessel, const QString& unter);
    // What the window says when what waits could not be written as the program ends.
    static Message beimBeendenNichtGespeichert(const QString& pfad);
    // ... and when a write given up then was replacing the file already (it may still land).
    static Message beimBeendenUngewiss(const QString& pfad);

signals:
    void changed();

private:
    // Says what changed, if anything did, and looks again when a write under way would
    // come to count as hanging.
    void schreibstandGeaendert();
    // Whether the copies kept aside are in the file.
    bool kopieGeschrieben() const;

    QPointer<PreferencesWriteStatus> m_schreibstand;
    QTimer m_haengtNachsehen;
    std::vector<Message> m_gesagt;
    // Once a write stored everything after the copies were kept aside.
    mutable bool m_kopieGeschrieben = true;
    QStringList m_nichtWiederhergestellt;
    bool m_listeUnlesbar = false;
};

} // namespace velvorn
