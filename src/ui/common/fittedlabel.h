#pragma once

#include <QLabel>
#include <QStringList>

namespace qv::ui {

// A text that never asks for more room than it has. Whoever sets it says
// what fits by saying less (fitting()); a text that still does not fit is
// drawn ending in "…", never pushing its neighbours, and is whole in the
// tooltip where the setter puts it.
class FittedLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Whether the text takes no more than the label's room in its font.
    bool fits(const QString& text) const;
    // The first of the ways to say it, the fullest first, that fits; the last when none does.
    QString fitting(const QStringList& fullestFirst) const;
    // What is drawn at the width it has now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The text shortened to the width; by default it ends in "…" where the room ends.
    virtual QString shortened(const QString& text, int width) const;
};

}  // namespace qv::ui
