#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

namespace qv::ui {

class RightsPolicy;

// The main window's menus "文件", "系统配置" and "帮助": their entries by
// their documented names, their rules, their captions. Each entry says what
// it asks for; the main window decides what that opens.
class MainMenus : public QObject {
    Q_OBJECT
public:
    MainMenus(QMenuBar* bar, RightsPolicy& policy, QObject* parent = nullptr);

    void retranslate(int language);
    // "显示拨码提示" / "隐藏拨码提示": the entry says what the next choice does.
    void showDipHintsState(bool shown, int language);

Q_SIGNALS:
    void administratorRequested();
    void exitRequested();
    void commSettingsRequested();
    void systemConfigRequested();
    void imageAdjustRequested();
    void subtitlesRequested();
    void languageToggled();
    void aboutRequested();
    void consoleRequested();
    void eventListRequested();
    void dipHintsToggled();

private:
    void addAccelerators();

    QMenu* fileMenu_;
    QMenu* settingMenu_;
    QMenu* helpMenu_;
    QAction* administrator_;
    QAction* eventList_;
    QAction* exit_;
    QAction* commSettings_;
    QAction* systemConfig_;
    QAction* imageAdjust_;
    QAction* subtitles_;
    QAction* language_;
    QAction* about_;
    QAction* console_;
    QAction* dipHints_;
};

}  // namespace qv::ui
