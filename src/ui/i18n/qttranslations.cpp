/*
 * Installs Qt's own Chinese translation while the language is 0 and removes it otherwise. The
 * translator is loaded lazily and owned here.
 */
#include "i18n/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qv::ui {

QtTranslations::QtTranslations(QString folder)
    : folder_(std::move(folder))
{
}

QtTranslations::~QtTranslations()
{
    // The translator is removed before the unique_ptr deletes it.
    if (installed_)
        QCoreApplication::removeTranslator(chinese_.get());
}

void QtTranslations::apply(int language)
{
    const bool chinese = language == 0;
    // A repeated call with the same choice does nothing.
    if (chinese == installed_)
        return;
    if (!chinese) {
        QCoreApplication::removeTranslator(chinese_.get());
        installed_ = false;
        return;
    }
    if (!chinese_) {
        // Loaded once, the first time Chinese is asked for.
        chinese_ = std::make_unique<QTranslator>();
        const QString folder = folder_.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder_;
        // The load is tried only once. If it fails, chinese_ is set but loaded_ is false, so later
        // calls with 0 do nothing and Qt stays English.
        loaded_ = chinese_->load(QStringLiteral("qtbase_zh_CN"), folder);
    }
    if (loaded_)
        installed_ = QCoreApplication::installTranslator(chinese_.get());
}

}  // namespace qv::ui
