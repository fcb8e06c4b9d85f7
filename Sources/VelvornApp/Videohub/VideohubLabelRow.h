#pragma once

#include "UI/CommitField.h"
#include "Videohub/VideohubModels.h"

#include <QWidget>

class QLabel;

namespace velvorn {

class Localization;
class VideohubSession;

// One editable input or output label. The field (the kit's commit field) is committed on
// Return and when the user hands the focus on to another control of the window, and only
// when its text differs from the router's label; handing the focus on sends only what was
// typed since the last commit, so a text the router refused is not
// sent again behind the user's back. A label the router reports anew replaces the field's
// text, except while the user has typed something not yet committed: a change from
// elsewhere never overwrites an edit in progress.
class VideohubLabelRow final : public QWidget {
    Q_OBJECT

public:
    VideohubLabelRow(VideohubSession& session, VideohubPortLabel label, bool isInput,
                     const Localization& localization, QWidget* parent = nullptr);

    const VideohubPortLabel& portLabel() const { return m_label; }
    CommitField* field() const { return m_field; }
    QLabel* numberLabel() const { return m_number; }

    // The router's label for this port as the snapshot now holds it.
    void setPortLabel(const QString& label);
    void retranslate();
    // The width of the number column, the same in every row of a list.
    void setNumberWidth(int width);
    // Sends the field's text when it differs from the router's label.
    void commit();

private:
    void showLabel();

    VideohubSession& m_session;
    VideohubPortLabel m_label;
    bool m_isInput;
    const Localization& m_localization;
    QLabel* m_number;
    CommitField* m_field;
    bool m_edited = false; // typed into since the last commit or report
};

} // namespace velvorn
