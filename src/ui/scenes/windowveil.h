#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace qv::ui {

// Makes the program's windows invisible while the scenes cycle, and brings
// them back: fully transparent where the platform blends windows, hidden
// where it cannot (offscreen, minimal, Wayland). Windows are found by name
// among the top-level widgets.
class WindowVeil {
public:
    // The main window, image adjustment, communication settings, system
    // configuration, administrator login and manual console.
    static QStringList windowNames();
    // While true, the main window's show is a return from the veil, not a show
    // that runs its start-up steps.
    static constexpr const char* kRestoringProperty = "qvRestoringFromVeil";

    static bool platformBlends();

    void cover();
    void lift();
    bool covered() const { return covered_; }

private:
    QList<QPointer<QWidget>> faded_;
    QList<QPointer<QWidget>> hidden_;
    bool covered_ = false;
};

}  // namespace qv::ui
