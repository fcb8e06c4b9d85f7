#pragma once

#include "HyperDeck/HyperDeckSession.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>

class QLabel;
class QMessageBox;
class QVBoxLayout;

namespace velvorn {

class DestructiveQuestion;
class HyperDeckSlotZeile;
class Localization;

// The slots of a recorder, one row each, and the one confirmation dialog of formatting,
// which is open exactly while the session holds a prepared formatting.
class HyperDeckEinschuebe final : public QWidget {
    Q_OBJECT

public:
    HyperDeckEinschuebe(HyperDeckSession& session, const Localization& localization, QWidget* parent = nullptr);

    // The rows in slot order.
    std::vector<HyperDeckSlotZeile*> zeilen() const;
    QLabel* leerLabel() const { return m_leer; }
    // The confirmation dialog while it is open, else none.
    QMessageBox* dialog() const;

private:
    void refresh();
    void syncRows();
    void syncDialog();
    void dialogClosed(bool formatieren);
    // The question's words in the current language, about the formatting the session holds.
    void showDialogWords(DestructiveQuestion& dialog);

    QPointer<HyperDeckSession> m_session;
    const Localization& m_localization;
    QVBoxLayout* m_rows;
    QLabel* m_leer;
    std::map<std::int64_t, HyperDeckSlotZeile*> m_zeilen;
    QPointer<DestructiveQuestion> m_dialog;
    // The formatting the user confirmed, while its confirmation is under way: the
    // session still holds it then, and the dialog must not open for it again.
    std::optional<HyperDeckSession::Formatierung> m_bestaetigt;
};

} // namespace velvorn
