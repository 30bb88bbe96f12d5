// The main window's captions in Chinese and English.

#include "shell/mainwindow.h"

#include "config/appstate.h"
#include "i18n/captions.h"
#include "shell/pagehost.h"
#include "shell/secondarywindows.h"
#include "unitsettings/imageadjustwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace qv::ui {

// The captions come as one table of rows, each pairing a control's text with its English and
// Chinese caption. The table is handed to applyCaptions together with the language.
void MainWindow::applyLanguage()
{
    const int language = state_.language;
    // A language other than 0 or 1 only gets the stored main caption as the title; no control's
    // caption changes.
    if (language != 0 && language != 1) {
        setWindowTitle(state_.mainCaption);
        return;
    }
    setWindowTitle(QString::fromLatin1(kFixedTitle));
    applyCaptions(language, {
        {textOf(status_[0]), "Com. Port", "串行通讯口"},
        {textOf(status_[1]), "User : operator", "操作权限 ：操作员"},
        {textOf(fileMenu_), "File", "文件"},
        {textOf(adminAction_), "Administrator", "管理员"},
        {textOf(exitAction_), "Exit", "退出"},
        {textOf(settingMenu_), "System Setting", "系统配置"},
        {textOf(commAction_), "Com. Setting", "通讯设置"},
        {textOf(systemAction_), "System Setting", "系统配置"},
        {textOf(imageAction_), "Image adjust", "图像调整"},
        {textOf(subtitleAction_), "Set the subtitles", "字幕设定"},
        {textOf(helpMenu_), "Help", "帮助"},
        {textOf(aboutAction_), "About", "关于"},
        {textOf(consoleAction_), "Debug", "调试"},
        {textOf(languageAction_), "English | Chinese", "英文 | 中文"},
        {textOf(openButton_), "Open Comm", "打开连接"},
        {textOf(closeButton_), "Close Comm", "关闭连接"},
        {textOf(execute_), "Run", "执行"},
        {textOf(imageButton_), "Image Adjust", "图像调整"},
        {textOf(powerOn_), "Power On", "电源开"},
        {textOf(powerOff_), "Power Off", "电源关"},
        {textOf(localSave_), "Save", "本机保存"},
        {textOf(freeze_), "Still", "画面静止"},
        {textOf(unitDisplay_), "Unit displays", "单元显示"},
        {textOf(subtitleButton_), "Set Subtitles", "字幕设定"},
        {textOf(subtitleSync_), "Subtitle Syn", "字幕同步"},
        {textOf(signalLabel_), "Signal Type", "信号类型"},
        {textOf(channelLabel_), "Matrix input", "矩阵输入通道"},
        {textOf(linkage_), "Matrix linkage", "矩阵联动"},
        {textOf(matrixModelGroup_), "Matrix Model", "矩阵型号"},
        {textOf(pickNode_), "Apply", "应用"},
        {textOf(clearLog_), "Clear", "清除"},
    });
    // The hint toggle keeps its meaning across languages.
    const bool hiding = dipAction_->text() == u"隐藏拨码提示" || dipAction_->text() == u"hide dial";
    // The hint entry keeps its state across languages: either "hide" caption means the hints are
    // shown. For example, "隐藏拨码提示" becomes "hide dial" when switching to English.
    if (language == 1)
        dipAction_->setText(hiding ? QStringLiteral("hide dial") : QStringLiteral("display dial"));
    else
        dipAction_->setText(hiding ? QStringLiteral("隐藏拨码提示") : QStringLiteral("显示拨码提示"));
    // The wall title comes from systemDialogName() on each language change.
    wallTitle_->setText(systemDialogName());
    pageHost_->applyLanguage(language);
    // The image adjustment window is retranslated only if it has already been made.
    if (ImageAdjustWindow* w = windows_->imageAdjustIfMade())
        w->applyMainWindowCaptions(language);
}

}  // namespace qv::ui
