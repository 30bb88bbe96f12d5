#pragma once

#include "link/commsettings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {
class ConfigStore;
struct AppState;
}  // namespace qv

namespace qv::ui {

class Notifier;

// TForm2 "通讯配置". Its controls and the shared CommSettings are kept
// equal: every change the operator makes is in effect at once (the link
// choice, the network fields), while the ports reach the link only with
// "确定", "打开串口" or start-up.
class CommSettingsDialog : public QDialog {
    Q_OBJECT
public:
    using PortLister = std::function<QStringList()>;
    CommSettingsDialog(CommSettings& settings, ConfigStore& config, AppState& state, Notifier& notifier,
                       PortLister listPorts, QWidget* parent = nullptr);

    // "刷新端口": the serial choice on, the system's ports into the three lists.
    void refreshPorts();
    // Puts the shared settings into the controls (the start-up load).
    void showSettings();

Q_SIGNALS:
    // "确定" wrote its keys: hand the names and rates to the ports.
    void portsAccepted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyCaptions();
    void fillPortLists();
    void takeValues();
    void modeChanged();
    void accept() override;
    void reject() override;

    CommSettings& settings_;
    ConfigStore& config_;
    AppState& state_;
    Notifier& notifier_;
    PortLister listPorts_;
    bool updating_ = false;
    // The network fields as the window found them, for "取消".
    struct NetworkFields {
        QString host;
        QString portText;
    } openedWith_;

    QGroupBox* linkGroup_;
    QGroupBox* videoGroup_;
    QGroupBox* rgbGroup_;
    QRadioButton* serial_;
    QRadioButton* network_;
    QComboBox* wallPort_;
    QComboBox* wallBaud_;
    QComboBox* videoPort_;
    QComboBox* videoBaud_;
    QComboBox* rgbPort_;
    QComboBox* rgbBaud_;
    QLineEdit* host_;
    QLineEdit* port_;
    QLabel* hostLabel_;
    QLabel* wallPortLabel_;
    QLabel* wallBaudLabel_;
    QLabel* videoPortLabel_;
    QLabel* videoBaudLabel_;
    QLabel* rgbPortLabel_;
    QLabel* rgbBaudLabel_;
    QLabel* note_;
    QCheckBox* autoOpen_;
    QCheckBox* autoClose_;
    QCheckBox* videoLinkage_;
    QCheckBox* rgbLinkage_;
    QPushButton* refresh_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace qv::ui
