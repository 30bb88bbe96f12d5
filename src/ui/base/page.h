#pragma once

#include <QWidget>

namespace qv::ui {

struct ShellContext;

// A page of the main window's page control. Its controls are built the first
// time it is shown (or asked for with ensureBuilt()), so that start-up does
// not grow with every page; what the program needs before that (settings
// loaded at start-up, values written at exit) the page keeps in plain members.
class Page : public QWidget {
    Q_OBJECT
public:
    Page(const char* objectName, ShellContext& context, QWidget* parent = nullptr);

    void ensureBuilt();
    bool isBuilt() const { return built_; }

    // The main window's steps, run in page order.
    virtual void firstShow() {}  // the first show's load from cfg.ini
    virtual void everyShow() {}  // every show of the main window
    virtual void closing() {}    // the closing sequence's writes

    // The page's part of the main window's caption set. Only 0 (Chinese) and
    // 1 (English) change anything; a page built later gets the last set applied.
    void applyLanguage(int language);

protected:
    // Creates the controls, their layout, their connections and their rules.
    virtual void build() = 0;
    // Sets the captions of the built controls: 0 Chinese, 1 English.
    virtual void retranslate(int language) { Q_UNUSED(language); }

    void showEvent(QShowEvent* event) override;

    ShellContext& context_;

private:
    bool built_ = false;
    int language_ = -1;  // last caption set applied; -1: none
};

}  // namespace qv::ui
