#pragma once

#include <QString>

namespace qv {

// What the windows share: the interface language and the rights and flags
// the operator's actions set. The program owns one and hands it to whoever
// needs it; there is no global instance. The link's state is the link's own.
struct AppState {
    int language = 0;  // 0 Chinese, 1 English, other values keep design captions
    bool administrator = false;
    bool superAdministrator = false;
    bool superAdministratorByGrid = false;  // the grid's access key set it: a logout leaves it
    bool selectionOverride = false;  // one-shot, consumed by the selection sender
    bool backEnd = true;             // the image adjustment window's "后端" (else front-end addressing)
    bool mainWindowLoaded = false;
    bool dipHints = false;
    QString mainCaption;

    // Whether "字幕设定" (button), "字幕同步" and the menu entry "字幕设定" are
    // offered: from `zimu` at start-up, switched by the subtitle codes.
    struct SubtitleAccess {
        bool settingsButton = false;
        bool syncButton = false;
        bool menuEntry = false;
    } subtitleAccess;

    bool fQuinceKalmia = false;

    // Left by the last execute and read by the matrix builders and browsing.
    QString currentSignalName;

    bool english() const { return language != 0; }  // run-time texts: anything but 0 is English
};

// The program's version as shown in captions.
inline constexpr const char* kVersionSuffix = " Version 2.0.3";
inline constexpr const char* kFixedTitle = "Quorvane V2.0.3";

}  // namespace qv
