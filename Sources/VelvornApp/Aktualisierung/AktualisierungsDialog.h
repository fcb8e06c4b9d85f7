#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace velvorn {

class Aktualisierung;
class Localization;

// The small window of the update check: where the check stands, the download page of a
// newer version, and a retry after a failure.
class AktualisierungsDialog final : public QDialog {
    Q_OBJECT

public:
    AktualisierungsDialog(Aktualisierung& aktualisierung, Localization& localization, QWidget* parent = nullptr);

    QLabel* stand() const { return m_stand; }
    QPushButton* downloadSeite() const { return m_downloadSeite; }
    QPushButton* wiederholen() const { return m_wiederholen; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    // At least as tall as the wrapped state text needs at the current width.
    void keepTextHeight();

    Aktualisierung& m_aktualisierung;
    Localization& m_localization;
    QLabel* m_stand;
    QPushButton* m_downloadSeite;
    QPushButton* m_wiederholen;
    QPushButton* m_schliessen;
};

} // namespace velvorn
