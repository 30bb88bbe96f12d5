#pragma once

#include "common/lazywindow.h"
#include "rights/login.h"

#include <QObject>

namespace qv::ui {

class AdministratorWindow;
class PageVisibility;
class PasswordWindow;
struct ShellContext;

// The operator's rights: the administrator window and the password window,
// made when first opened, and the wall grid's access code. Their steps reach
// the program through the shell context and the page host; what a step does
// to a control is the rights policy's rule.
class OperatorRights : public QObject {
    Q_OBJECT
public:
    OperatorRights(ShellContext& context, PageVisibility& pages, QObject* parent = nullptr);
    ~OperatorRights() override;

    // "管理员" of the menu "文件".
    void openAdministratorWindow();
    // A key pressed in the wall grid (its text, as typed).
    void gridKeyPressed(const QString& text);

    // Asking for a window makes it.
    AdministratorWindow& administratorWindow();
    PasswordWindow& passwordWindow();
    bool windowsBuilt() const { return administrator_.isBuilt() || password_.isBuilt(); }

    // The part of a step that reaches beyond the administrator window.
    void run(const rights::Step& step);
    void storeSubtitleAccess();
    void run(const rights::Steps& steps);

private:
    ShellContext& context_;
    PageVisibility& pages_;
    LazyWindow<AdministratorWindow> administrator_;
    LazyWindow<PasswordWindow> password_;
    bool fromGrid_ = false;  // the steps under way come from the grid's key
};

}  // namespace qv::ui
