#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/View.h"

namespace ui {

// The spinning spokes of a loading view. It turns through platform::Clock while
// animating and hides when stopped unless told otherwise.
class ActivityIndicator : public View {
    Q_OBJECT
public:
    enum class Style { Gray, White, WhiteLarge };

    explicit ActivityIndicator(Style style = Style::Gray, QWidget *parent = nullptr);

    void setStyle(Style style);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    void setHidesWhenStopped(bool hides);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int kSpokes = 12;
    static constexpr qint64 kStepMs = 80;

    Style m_style;
    QColor m_color;
    int m_step = 0;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
    platform::ScopedTimer m_timer;
};

} // namespace ui
