/*
 * Builds the Overscan tab, named TabSheet9. It has six rows, each a label with a left and a right
 * arrow button, plus a reset button. The four size and start rows fill columns 0 to 2 and the two
 * edge rows fill columns 3 to 5. Each row's three widgets are registered with the rights policy
 * under one model rule, so the size/start set and the edge set follow different rules. The
 * label-and-arrow triples are kept in arrows_ so tipArrows can set their tips at build time and
 * again on a language change.
 */
#include "unitsettings/overscanpage.h"

#include "common/named.h"
#include "i18n/captions.h"
#include "base/rightspolicy.h"
#include "base/shellcontext.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace qv::ui {

OverscanPage::OverscanPage(ShellContext& context, QWidget* parent)
    : SettingsPage("TabSheet9", context, parent)
{
}

void OverscanPage::build()
{
    auto* layout = compact(new QGridLayout(this));
    // One row: the label and its two arrows, all following one model group.
    auto row = [&](int at, int column, const char* labelName, const char* text, const char* left, const char* right,
                   Rule rule) {
        auto* label = named(new QLabel(QString::fromUtf8(text), this), labelName);
        QToolButton* l = settingArrow(this, left, Qt::LeftArrow);
        QToolButton* r = settingArrow(this, right, Qt::RightArrow);
        layout->addWidget(label, at, column);
        layout->addWidget(l, at, column + 1);
        layout->addWidget(r, at, column + 2);
        // A braced list needs one element type, hence the casts to QWidget*.
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(l), static_cast<QWidget*>(r)})
            context_.policy.add(w, rule);
        arrows_.append({label, l, r});
        return label;
    };
    verticalSize_ = row(0, 0, "Label10", "垂直大小", "BitBtn17", "BitBtn18", Rule::ModelOverscanSizeStart);
    verticalStart_ = row(1, 0, "Label11", "垂直起点", "BitBtn19", "BitBtn20", Rule::ModelOverscanSizeStart);
    horizontalSize_ = row(2, 0, "Label13", "水平大小", "BitBtn21", "BitBtn22", Rule::ModelOverscanSizeStart);
    horizontalStart_ = row(3, 0, "Label12", "水平起点", "BitBtn23", "BitBtn24", Rule::ModelOverscanSizeStart);
    // The edge rows take rows 0 and 1 of columns 3 to 5. The reset button fills row 3 there,
    // leaving row 2 empty on that side.
    verticalEdge_ = row(0, 3, "lbl2", "垂直边沿：", "btn1", "btn2", Rule::ModelOverscanEdge);
    horizontalEdge_ = row(1, 3, "lbl1", "水平边沿：", "btn3", "btn4", Rule::ModelOverscanEdge);
    reset_ = settingButton(this, "Button20", QStringLiteral("复位重显率"));
    layout->addWidget(reset_, 3, 3, 1, 3);
    layout->setColumnMinimumWidth(3, 100);
    layout->setColumnStretch(6, 1);
    layout->setRowStretch(4, 1);
    // Starts with the flag false, the same value retranslate passes for language 0.
    tipArrows(arrows_, false);
}

void OverscanPage::retranslate(int language)
{
    applyCaptions(language, {
        {textOf(verticalSize_), "Top edge", "垂直大小"},
        {textOf(verticalStart_), "Lower edge", "垂直起点"},
        {textOf(horizontalStart_), "Right edge", "水平起点"},
        {textOf(horizontalSize_), "Left edge", "水平大小"},
        {textOf(verticalEdge_), "VerticalEdge", "垂直边沿"},
        {textOf(horizontalEdge_), "HorizontalEdge", "水平边沿"},
        {textOf(reset_), "Reset", "复位重显率"},
    });
    // Any other language value leaves the tips as they are: language 1 passes true and language 0
    // passes false.
    if (language == 0 || language == 1)
        tipArrows(arrows_, language == 1);
}

}  // namespace qv::ui
