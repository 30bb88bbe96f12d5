/*
 * Declares the window that trims the picture of the selected units step by step and picks
 * front-end or back-end addressing. Its step pages sit in one tab widget: colour, VGA fine, two
 * VGA/DVI pages and a back-end page. buildStepPages creates them and stepPage maps an ImagePage
 * value to one of them. Labels, arrow pairs and group boxes are kept in name-keyed hashes and a
 * list, so retranslate can reach them again by language. Accessors hand out the tab widget, the
 * colour table and the step buttons, and showEvent hooks Qt's show.
 */
#pragma once

#include "unitsettings/arrowtips.h"

#include "unitsettings/imageadjust.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qv::ui {

class ColourTable;
class RadioGroup;
class StepButtons;
struct ShellContext;

// TForm4 "参数调整": trims the picture of the selected units step by step,
// and chooses front-end addressing for every window's unit commands.
class ImageAdjustWindow : public QWidget {
    Q_OBJECT
public:
    explicit ImageAdjustWindow(ShellContext& context, QWidget* parent = nullptr);
    // Declared out of line so the std::unique_ptr can destroy StepButtons where it is a complete
    // type, since this header only forward-declares it.
    ~ImageAdjustWindow() override;

    // The three captions the main window's caption set gives this window.
    void applyMainWindowCaptions(int language);

    QTabWidget* pages() const { return pages_; }
    ColourTable* colourTable() const { return colourTable_; }
    // Dereferences steps_ with no check, so callers rely on it already being created.
    const StepButtons& stepButtons() const { return *steps_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildStepPages();
    QWidget* stepPage(unitsettings::ImagePage page) const;
    void choosePages();
    void retranslate(int language);

    // Held by reference, so the ShellContext must outlive this window.
    ShellContext& context_;
    std::unique_ptr<StepButtons> steps_;
    QLabel* rangeLabel_ = nullptr;
    QLabel* range_ = nullptr;
    QRadioButton* frontEnd_ = nullptr;
    QRadioButton* backEnd_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* colourPage_ = nullptr;
    QWidget* vgaFinePage_ = nullptr;
    QWidget* vgaDvi1Page_ = nullptr;
    QWidget* vgaDvi2Page_ = nullptr;
    QWidget* backEndPage_ = nullptr;
    QHash<QString, QLabel*> labels_;
    QList<ArrowPair> arrows_;
    QHash<QString, QGroupBox*> groups_;
    QPushButton* autoPosition_ = nullptr;
    QPushButton* autoColour_ = nullptr;
    ColourTable* colourTable_ = nullptr;
    RadioGroup* direction_ = nullptr;
    QPushButton* applyDirection_ = nullptr;
    QComboBox* presetScene_ = nullptr;
    QPushButton* loadPreset_ = nullptr;
    QPushButton* savePreset_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace qv::ui
