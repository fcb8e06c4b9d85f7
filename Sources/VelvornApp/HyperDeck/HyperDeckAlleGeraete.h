#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace velvorn {

class HyperDeckRecorders;
class HyperDeckSession;
class HyperDeckUebersichtZeile;
class KitButton;
class Localization;

// All recorders at once: the occasion every clip name carries, how many connected
// recorders record, starting and stopping all of them, and one overview row per recorder.
class HyperDeckAlleGeraete final : public QWidget {
    Q_OBJECT

public:
    HyperDeckAlleGeraete(HyperDeckRecorders& recorders, const Localization& localization, QWidget* parent = nullptr);

    QLabel* summaryLabel() const { return m_summary; }
    QLineEdit* occasionField() const { return m_occasion; }
    KitButton* startAllButton() const { return m_startAll; }
    KitButton* stopAllButton() const { return m_stopAll; }
    QLabel* leerLabel() const { return m_leer; }
    const std::vector<HyperDeckUebersichtZeile*>& zeilen() const { return m_zeilen; }

private:
    void rebuildRows();
    void refresh();

    HyperDeckRecorders& m_recorders;
    const Localization& m_localization;
    QLabel* m_summary;
    QLineEdit* m_occasion;
    KitButton* m_startAll;
    KitButton* m_stopAll;
    QVBoxLayout* m_rows;
    QLabel* m_leer;
    std::vector<HyperDeckUebersichtZeile*> m_zeilen;
    std::vector<QPointer<HyperDeckSession>> m_watched;
};

} // namespace velvorn
