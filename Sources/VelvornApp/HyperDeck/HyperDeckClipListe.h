#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QListView;

namespace velvorn {

class HyperDeckClipModel;
class HyperDeckClipZeile;
class HyperDeckSession;
class Localization;

// The clips on the recorder's disk with their count; each row cues or plays its clip.
// The rows come from a list model and are drawn only as they come into view, so a disk
// with thousands of clips builds no widget per clip. Tab reaches the list as one stop:
// Up and Down choose the clip, Left and Right its button, Space or Return presses it.
class HyperDeckClipListe final : public QWidget {
    Q_OBJECT

public:
    // Rows shown at once; more clips scroll inside the list.
    static constexpr int sichtbareZeilen = 12;

    HyperDeckClipListe(HyperDeckSession& session, const Localization& localization, QWidget* parent = nullptr);

    QLabel* anzahlLabel() const { return m_anzahl; }
    QLabel* leerLabel() const { return m_leer; }
    QListView* listView() const { return m_list; }
    HyperDeckClipModel* model() const { return m_model; }
    HyperDeckClipZeile* zeile() const { return m_zeile; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QPointer<HyperDeckSession> m_session;
    const Localization& m_localization;
    QLabel* m_anzahl;
    QLabel* m_leer;
    QListView* m_list;
    HyperDeckClipModel* m_model;
    HyperDeckClipZeile* m_zeile;
};

} // namespace velvorn
