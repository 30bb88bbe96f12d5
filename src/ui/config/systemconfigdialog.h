#pragma once

#include <QDialog>
#include <QPixmap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qv {
class ConfigStore;
struct AppState;
namespace matrix {
struct MatrixSettings;
class OutputMaps;
}  // namespace matrix
}  // namespace qv

namespace qv::ui {

class FileDialogs;
class MatrixConfigPage;
class Notifier;

// What "确定" hands to the main window after it has written its keys.
struct UserInterfaceValues {
    QString name;
    int rows = 9;
    int columns = 9;
    QPixmap picture;
};

// TForm3 "系统配置": the "用户界面" tab (wall name, rows, columns, logo
// picture, the hidden unit-model selector) and the "矩阵配置" tab.
class SystemConfigDialog : public QDialog {
    Q_OBJECT
public:
    SystemConfigDialog(ConfigStore& config, AppState& state, Notifier& notifier, FileDialogs& files,
                       QString programFolder, matrix::MatrixSettings& matrixSettings, matrix::OutputMaps& maps,
                       QWidget* parent = nullptr);

    // The main window's first show fills the tab from cfg.ini.
    void setName(const QString& name);
    void setRowsAndColumns(int rows, int columns);  // list positions rows-1 and columns-1
    void setPreview(const QPixmap& picture);
    QString name() const;
    int rows() const;     // list position + 1
    int columns() const;  // list position + 1

    QComboBox* modelSelector() const { return modelSelector_; }
    QTabWidget* pages() const { return pages_; }
    MatrixConfigPage* matrixPage() const { return matrixPage_; }

    // "确定": writes the keys and tells the main window; also run by other
    // actions. A name the file cannot take is reported and nothing is written.
    bool save();

Q_SIGNALS:
    void userInterfaceSaved(const qv::ui::UserInterfaceValues& values);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choosePicture();
    void applyCaptions();
    // "确定" also writes the output maps and reports a failed write.
    bool write(bool confirmed);

    ConfigStore& config_;
    AppState& state_;
    Notifier& notifier_;
    FileDialogs& files_;
    QString programFolder_;
    QString chosenPicture_;  // a file picked in this window's dialog during this run

    QTabWidget* pages_;
    QWidget* userPage_;
    MatrixConfigPage* matrixPage_;
    matrix::MatrixSettings& matrixSettings_;
    matrix::OutputMaps& maps_;
    QLineEdit* name_;
    QComboBox* rows_;
    QComboBox* columns_;
    QLabel* preview_;
    QComboBox* modelSelector_;
    QLabel* modelLabel_;
    QLabel* nameLabel_;
    QLabel* sizeLabel_;
    QLabel* rowsLabel_;
    QLabel* columnsLabel_;
    QLabel* pictureLabel_;
    QPushButton* choosePicture_;
    QPushButton* ok_;
    QPushButton* close_;
};

}  // namespace qv::ui
