#pragma once

#include <QObject>

class QPushButton;

namespace qv {
class ConfigStore;
struct AppState;
}

namespace qv {
class OperatorActions;
}

namespace qv::ui {

class Notifier;
class RightsPolicy;
class SelectionSource;

// Panel4's unit command buttons: "电源开", "电源关", "本机保存", "画面静止",
// and the entries to "图像调整", "字幕设定" and "字幕同步". The main window
// places them beside the link's buttons.
class WallCommandButtons : public QObject {
    Q_OBJECT
public:
    // The notifier and the wall's name (from the store) for the question
    // before the whole wall goes off.
    WallCommandButtons(OperatorActions& actions, AppState& state, SelectionSource& grid, RightsPolicy& policy,
                       Notifier& notifier, const ConfigStore& config, QObject* parent = nullptr);
    ~WallCommandButtons() override;

    QPushButton* powerOn() const { return powerOn_; }
    QPushButton* powerOff() const { return powerOff_; }
    QPushButton* localSave() const { return localSave_; }
    QPushButton* freeze() const { return freeze_; }
    QPushButton* imageAdjust() const { return imageAdjust_; }
    QPushButton* subtitles() const { return subtitles_; }
    QPushButton* subtitleSync() const { return subtitleSync_; }

    void retranslate(int language);

Q_SIGNALS:
    void imageAdjustRequested();
    void subtitlesRequested();

private:
    void send(int command, int value, bool override);
    void powerOffClicked();

    OperatorActions& actions_;
    AppState& state_;
    SelectionSource& grid_;
    Notifier& notifier_;
    const ConfigStore& config_;
    QPushButton* powerOn_;
    QPushButton* powerOff_;
    QPushButton* localSave_;
    QPushButton* freeze_;
    QPushButton* imageAdjust_;
    QPushButton* subtitles_;
    QPushButton* subtitleSync_;
};

}  // namespace qv::ui
