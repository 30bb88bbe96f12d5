#pragma once

#include <QString>

#include <memory>

class QTranslator;

namespace qv::ui {

// Qt's own texts (the standard buttons "OK", "Cancel", "Yes" of message
// boxes and dialogs) in the interface language: Chinese while it is 0,
// Qt's English otherwise. Without the translation file Qt stays English.
class QtTranslations {
public:
    // folder: where qtbase_zh_CN.qm is looked for (empty: Qt's own translations folder).
    explicit QtTranslations(QString folder = {});
    ~QtTranslations();

    void apply(int language);
    bool chineseInstalled() const { return installed_; }

private:
    QString folder_;
    std::unique_ptr<QTranslator> chinese_;
    bool loaded_ = false;
    bool installed_ = false;
};

}  // namespace qv::ui
