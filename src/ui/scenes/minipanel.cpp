/*
 * A top-level, always-on-top, application-modal panel that takes the main window's place. `open`
 * closes the other visible secondary windows, fills the combo with the main list's names and
 * position, and shows the panel. Showing it saves the main window's geometry and hides that
 * window. Load recalls the chosen scene over the wall link. Closing the panel shows the main
 * window again at its saved geometry, with `kReturningProperty` set for the duration of that show.
 */
#include "scenes/minipanel.h"

#include "common/named.h"
#include "session/appstate.h"
#include "i18n/captions.h"
#include "link/frames.h"
#include "scenes/sceneplans.h"
#include "base/shellcontext.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace qv::ui {

// No parent, so the panel is its own top-level window and stays visible while the main window is
// hidden.
MiniPanel::MiniPanel(ShellContext& context)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
    , context_(context)
{
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setWindowModality(Qt::ApplicationModal);
    scenes_ = named(new QComboBox(this), "ComboBox3");
    scenes_->setMinimumWidth(160);
    recall_ = named(new QPushButton(QStringLiteral("场景调取"), this), "Button1");
    back_ = named(new QPushButton(QStringLiteral("返回"), this), "Button2");
    auto* l = new QHBoxLayout(this);
    l->addWidget(scenes_, 1);
    l->addWidget(recall_);
    l->addWidget(back_);
    connect(recall_, &QPushButton::clicked, this, &MiniPanel::recall);
    connect(back_, &QPushButton::clicked, this, &QWidget::close);
}

void MiniPanel::open(const QStringList& names, int position)
{
    // The other secondary windows close; the panel is the only one left.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The main window is skipped here; `showEvent` hides it instead, after saving its
        // geometry.
        if (w != this && w != context_.window && w->isWindow() && w->isVisible())
            w->close();
    }
    scenes_->clear();
    scenes_->addItems(names);
    scenes_->setCurrentIndex(position);
    show();
    raise();
    activateWindow();
}

void MiniPanel::showEvent(QShowEvent* event)
{
    applyCaptions(context_.state.language, {
                                               {textOf(recall_), "Load", "场景调取"},
                                               {textOf(back_), "Return", "返回"},
                                           });
    // The geometry is saved only when the main window is visible, so a second show while the main
    // window is hidden keeps the first saved geometry.
    if (context_.window && context_.window->isVisible()) {
        mainGeometry_ = context_.window->saveGeometry();
        context_.window->hide();
    }
    QWidget::showEvent(event);
}

void MiniPanel::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Later shows of the main window skip the first-show load.
    context_.state.mainWindowLoaded = true;
    if (!context_.window)
        return;
    // The operator goes on where they stopped: the next "执行" must switch the input they chose.
    QWidget* main = context_.window;
    // The property is true only during `main->show()`, so the main window's show handling sees it.
    // It is reset right after, so later shows behave as usual.
    main->setProperty(kReturningProperty, true);
    if (!mainGeometry_.isEmpty())
        main->restoreGeometry(mainGeometry_);
    main->show();
    if (!mainGeometry_.isEmpty())
        main->restoreGeometry(mainGeometry_);  // some window managers place a window anew at its show
    main->setProperty(kReturningProperty, false);
}

void MiniPanel::recall()
{
    Plan plan;
    const int scene = scenes::sceneNumber(scenes_->currentIndex());
    scenes::sendSceneCommand(plan, context_.commands->wallLink(), cmd::SceneRecall, scene);
    // Runs with `Origin::Window`, like the main page's own buttons.
    context_.commands->run(plan, sceneLabel(actions::SceneOp::Recall, scene), actions::Origin::Window);
}

}  // namespace qv::ui
