#pragma once

#include <QObject>
#include <QString>
#include <QTranslator>

namespace velvorn {

class Localization;

// Qt's own texts (file dialogs, standard buttons, system errors) in the chosen language:
// installs Qt's translation for it in the application and follows every change of the
// language. English needs none. Where Qt's translation is not installed, Qt stays English.
class QtOwnTranslations final : public QObject {
    Q_OBJECT

public:
    // `folder` holds Qt's translation files ("qtbase_de.qm", ...); by default Qt's own.
    explicit QtOwnTranslations(const Localization& localization, QString folder = defaultFolder(),
                               QObject* parent = nullptr);
    ~QtOwnTranslations() override;

    static QString defaultFolder();

    // Whether a translation is installed now.
    bool isInstalled() const { return m_installed; }

private:
    void follow();

    const Localization& m_localization;
    QString m_folder;
    QTranslator m_translator;
    bool m_installed = false;
};

} // namespace velvorn
