#pragma once

#include <QWidget>

#include <optional>

namespace qv::ui {

// The image adjustment window's colour table: 32 x 7 near-white swatches of
// 23 x 23 pixels. The swatch under the pointer is raised; the one clicked
// last is lowered; each names its colour in its hint.
class ColourTable : public QWidget {
    Q_OBJECT
public:
    explicit ColourTable(QWidget* parent = nullptr);

    // Swatch (i, j): column i from 0 to 31, row j from 0 to 6.
    static QRect swatchRect(int i, int j);
    static std::optional<QPoint> swatchAt(const QPoint& position);
    // The hint shown over that point; empty between swatches.
    static QString hintAt(const QPoint& position);

    std::optional<QPoint> raised() const { return raised_; }
    std::optional<QPoint> lowered() const { return lowered_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void swatchClicked(int i, int j);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setRaised(std::optional<QPoint> swatch);

    std::optional<QPoint> raised_;
    std::optional<QPoint> lowered_;
    std::optional<QPoint> pressed_;
};

}  // namespace qv::ui
