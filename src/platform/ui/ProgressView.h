#pragma once

#include "platform/ui/View.h"

namespace ui {

// A bar filled from the left to a share of its width: a track, the fill, and the
// view's own border and rounded corners, which clip the fill.
class ProgressView : public View {
    Q_OBJECT
public:
    explicit ProgressView(QWidget *parent = nullptr);

    float progress() const { return m_progress; }
    // Kept between 0 and 1; anything that is not a number is 0.
    void setProgress(float progress);
    QColor trackTintColor() const { return m_track; }
    void setTrackTintColor(const QColor &color);
    QColor progressTintColor() const { return m_fill; }
    void setProgressTintColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_progress = 0;
    QColor m_track = QColor(0xb8, 0xb8, 0xb8);
    QColor m_fill = QColor(0x00, 0x7a, 0xff);
};

} // namespace ui
