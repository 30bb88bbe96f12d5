/*
 * Builds the menu bar's three menus and their entries, names each object, registers three entries
 * with the rights policy, and forwards each entry's triggered signal to a signal of its own.
 * Captions change in three places: retranslate, showDipHintsState and the constructor. Each of
 * them ends by calling addAccelerators, which strips any existing mark before adding its own, so
 * repeated calls never stack marks. The dip-hint entry is worked out separately because its text
 * shows a state as well as a language.
 */
#include "shell/mainmenus.h"

#include "base/rightspolicy.h"
#include "common/named.h"
#include "i18n/captions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace qv::ui {

namespace {

// Adds a plain action to the menu and gives it the object name the rest of the program looks it up
// by.
QAction* entry(QMenu* menu, const char* name, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The caption without its accelerator mark.
QString plainCaption(QString text)
{
    // The "(&X)" suffix is removed first and then any remaining '&': "文件(&F)" becomes "文件", and
    // "&File" becomes "File".
    static const QRegularExpression trailing(QStringLiteral("\\(&.\\)$"));
    text.remove(trailing);
    return text.remove(u'&');
}

// Alt plus the key opens a menu, the key alone picks an entry of an open
// one: "&File" where the letter is in the caption, "文件(&F)" where it is not.
QString withAccelerator(const QString& caption, QChar key)
{
    QString text = plainCaption(caption);
    // The key is matched in either case, and the mark goes before the letter as written: "Exit"
    // with 'X' gives "E&xit", while "退出" has no X and gives "退出(&X)".
    const qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at >= 0)
        return text.insert(at, u'&');
    return text + QStringLiteral("(&") + key.toUpper() + u')';
}

}  // namespace

MainMenus::MainMenus(QMenuBar* bar, RightsPolicy& policy, QObject* parent)
    : QObject(parent)
{
    fileMenu_ = named(bar->addMenu(QStringLiteral("文件")), "FILE1");
    administrator_ = entry(fileMenu_, "N3", QStringLiteral("管理员"));
    eventList_ = entry(fileMenu_, "EventList1", QStringLiteral("事件列表"));
    exit_ = entry(fileMenu_, "EXIT1", QStringLiteral("退出"));
    settingMenu_ = named(bar->addMenu(QStringLiteral("系统配置")), "SETTING1");
    commSettings_ = entry(settingMenu_, "WALL1", QStringLiteral("通讯设置"));
    systemConfig_ = entry(settingMenu_, "CONFIG1", QStringLiteral("系统配置"));
    imageAdjust_ = entry(settingMenu_, "N5", QStringLiteral("图像调整"));
    subtitles_ = entry(settingMenu_, "N8", QStringLiteral("字幕设定"));
    helpMenu_ = named(bar->addMenu(QStringLiteral("帮助")), "N1");
    language_ = entry(helpMenu_, "English1", QStringLiteral("语言| English"));
    about_ = entry(helpMenu_, "N2", QStringLiteral("关于"));
    console_ = entry(helpMenu_, "N4", QStringLiteral("手动调试"));
    dipHints_ = entry(helpMenu_, "N11", QStringLiteral("显示拨码提示"));
    // The console entry starts hidden and is registered with the super-administrator rule below.
    console_->setVisible(false);
    addAccelerators();

    policy.add(imageAdjust_, Rule::LinkOpenAdministrator);
    policy.add(subtitles_, Rule::SubtitleMenu);
    policy.add(console_, Rule::SuperAdministratorTool);

    connect(administrator_, &QAction::triggered, this, &MainMenus::administratorRequested);
    connect(eventList_, &QAction::triggered, this, &MainMenus::eventListRequested);
    connect(exit_, &QAction::triggered, this, &MainMenus::exitRequested);
    connect(commSettings_, &QAction::triggered, this, &MainMenus::commSettingsRequested);
    connect(systemConfig_, &QAction::triggered, this, &MainMenus::systemConfigRequested);
    connect(imageAdjust_, &QAction::triggered, this, &MainMenus::imageAdjustRequested);
    connect(subtitles_, &QAction::triggered, this, &MainMenus::subtitlesRequested);
    connect(language_, &QAction::triggered, this, &MainMenus::languageToggled);
    connect(about_, &QAction::triggered, this, &MainMenus::aboutRequested);
    connect(console_, &QAction::triggered, this, &MainMenus::consoleRequested);
    connect(dipHints_, &QAction::triggered, this, &MainMenus::dipHintsToggled);
}

void MainMenus::retranslate(int language)
{
    applyCaptions(language, {
                                {textOf(fileMenu_), "File", "文件"},
                                {textOf(administrator_), "Administrator", "管理员"},
                                {textOf(eventList_), "Event list", "事件列表"},
                                {textOf(exit_), "Exit", "退出"},
                                {textOf(settingMenu_), "System Setting", "系统配置"},
                                {textOf(commSettings_), "Com. Setting", "通讯设置"},
                                {textOf(systemConfig_), "System Setting", "系统配置"},
                                {textOf(imageAdjust_), "Image adjust", "图像调整"},
                                {textOf(subtitles_), "Set the subtitles", "字幕设定"},
                                {textOf(helpMenu_), "Help", "帮助"},
                                {textOf(about_), "About", "关于"},
                                {textOf(console_), "Debug", "调试"},
                                {textOf(language_), "English | Chinese", "英文 | 中文"},
                            });
    // The hint toggle keeps its meaning across languages.
    const QString hint = plainCaption(dipHints_->text());
    // The current state is read from the text itself; stripping the mark first lets "隐藏拨码提示(&I)"
    // match.
    const bool hiding = hint == u"隐藏拨码提示" || hint == u"hide dial";
    // Only languages 0 and 1 rewrite the hint entry; any other value keeps its current text.
    if (language == 1)
        dipHints_->setText(hiding ? QStringLiteral("hide dial") : QStringLiteral("display dial"));
    else if (language == 0)
        dipHints_->setText(hiding ? QStringLiteral("隐藏拨码提示") : QStringLiteral("显示拨码提示"));
    // The new captions have lost their marks, so they are added again.
    addAccelerators();
}

void MainMenus::addAccelerators()
{
    // One key per menu bar entry, and one per entry within each menu.
    const std::pair<QObject*, char> keys[] = {
        {fileMenu_, 'F'},     {administrator_, 'A'}, {eventList_, 'E'}, {exit_, 'X'},     {settingMenu_, 'S'},
        {commSettings_, 'C'}, {systemConfig_, 'S'},  {imageAdjust_, 'I'}, {subtitles_, 'U'},
        {helpMenu_, 'H'},     {language_, 'L'},      {about_, 'A'},    {console_, 'D'},
        {dipHints_, 'I'},
    };
    for (const auto& [target, key] : keys) {
        // Menus carry their caption as a title and entries carry it as text, so the object's type
        // decides which one is rewritten.
        if (auto* m = qobject_cast<QMenu*>(target))
            m->setTitle(withAccelerator(m->title(), QChar::fromLatin1(key)));
        else if (auto* a = qobject_cast<QAction*>(target))
            a->setText(withAccelerator(a->text(), QChar::fromLatin1(key)));
    }
}

void MainMenus::showDipHintsState(bool shown, int language)
{
    // Here any language other than 0 gets the English text, whereas retranslate handles only 0 and
    // 1.
    const bool english = language != 0;
    if (shown)
        dipHints_->setText(english ? QStringLiteral("hide dial") : QStringLiteral("隐藏拨码提示"));
    else
        dipHints_->setText(english ? QStringLiteral("display dial") : QStringLiteral("显示拨码提示"));
    // Rewriting the text drops the mark, so the accelerators are applied again.
    addAccelerators();
}

}  // namespace qv::ui
