/*
 * Keeps a single translator for Qt's own texts in step with the chosen language. The constructor
 * and every changed() signal run follow(), which takes out the old translation before it loads the
 * next.
 */
#include "Sprache/QtOwnTranslations.h"

#include "Sprache/Localization.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace velvorn {

QtOwnTranslations::QtOwnTranslations(const Localization& localization, QString folder, QObject* parent)
    : QObject(parent)
    , m_localization(localization)
    , m_folder(std::move(folder))
{
    // The localization is kept by reference and must outlive this object.
    connect(&localization, &Localization::changed, this, &QtOwnTranslations::follow);
    // The signal reports later changes only, so the current language is applied here.
    follow();
}

QtOwnTranslations::~QtOwnTranslations()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}

QString QtOwnTranslations::defaultFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void QtOwnTranslations::follow()
{
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
    }
    const AppLanguage language = m_localization.language();
    if (language == AppLanguage::en)
        return;
    // French loads "qtbase_fr". If loading fails, m_installed stays false and nothing is removed
    // later.
    if (m_translator.load(QStringLiteral("qtbase_") + rawValue(language), m_folder))
        m_installed = QCoreApplication::installTranslator(&m_translator);
}

} // namespace velvorn
