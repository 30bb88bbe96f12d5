#pragma once

#include "config/schema.h"
#include "matrix/row.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;

namespace qv {
class ConfigStore;
namespace matrix {
struct MatrixSettings;
class OutputMaps;
}  // namespace matrix
}  // namespace qv

namespace qv::ui {

// The "矩阵配置" tab of TForm3: protocol lists, IDs, start ports, times, send
// order, and the output maps. The controls and the shared MatrixSettings are
// kept equal, so the builders see a change the moment it is made.
class MatrixConfigPage : public QWidget {
    Q_OBJECT
public:
    using WallSize = std::function<QSize()>;  // columns x rows of the user-interface tab
    MatrixConfigPage(matrix::MatrixSettings& settings, matrix::OutputMaps& maps, WallSize wallSize,
                     QWidget* parent = nullptr);

    // Puts the shared settings into the controls (the start-up load).
    void showSettings();
    // The four manual boxes from the maps' flags.
    void showManualFlags();
    // The window opens: the AV map is current and shown.
    void windowOpened();
    // Shows the current map in the grid.
    void showCurrentMap();
    // Commits the grid's cells into the current map.
    void commitGrid();

    void setTemporaryWindowVisible(bool visible);
    // Brings a setting's box before the operator, focused and selected.
    void showSetting(matrix::Field field);
    void applyCaptions(int language);

private:
    void takeValues();
    void protocolPicked(int family, int position);
    void viewChanged(int index);
    void manualClicked(MapId map, bool on);

    matrix::MatrixSettings& settings_;
    matrix::OutputMaps& maps_;
    WallSize wallSize_;
    bool updating_ = false;

    QComboBox* protocols_[5] = {};  // video, VGA, DVI, HDMI, SDI
    QLabel* protocolLabels_[5] = {};
    QLabel* formatLabel_;
    QLabel* formatHint_;
    QLabel* formatHint2_;
    QGroupBox* advanced_;
    QTabWidget* advancedPages_;
    QWidget* startPage_;
    QWidget* idPage_;
    QWidget* timePage_;
    QLineEdit* outStart_;
    QLineEdit* inStart_;
    QLineEdit* videoId_;
    QLineEdit* vgaId_;
    QLineEdit* customerId_;
    QLineEdit* dviId_;
    QLineEdit* hdmiId_;
    QLineEdit* temporary_;
    QLineEdit* responseTime_;
    QLineEdit* intervalTime_;
    QLabel* idLabels_[6] = {};
    QLabel* timeLabels_[2] = {};
    QGroupBox* sendOrder_;
    QRadioButton* screenFirst_;
    QRadioButton* matrixFirst_;
    QLabel* viewLabel_;
    QComboBox* view_;
    QCheckBox* manual_[4] = {};
    QLabel* manualHint_;
    QTableWidget* grid_;
    QPushButton* defaultMapping_;
};

}  // namespace qv::ui
