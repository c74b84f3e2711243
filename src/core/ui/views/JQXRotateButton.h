#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

// The spinning shake button: its picture turns 10 degrees every 10 ms while
// rotating, and stands upright again once stopped.
class JQXRotateButton : public ui::Button {
    Q_OBJECT
public:
    static constexpr qint64 kStepMs = 10;
    static constexpr float kStepDegrees = 10;

    // An image view that draws its picture turned about its centre.
    class RotatingImageView : public ui::ImageView {
    public:
        using ui::ImageView::ImageView;
        void setRotation(qreal degrees);
        qreal rotation() const { return m_degrees; }

    protected:
        void paintEvent(QPaintEvent *event) override;

    private:
        qreal m_degrees = 0;
    };

    explicit JQXRotateButton(QWidget *parent = nullptr);

    RotatingImageView *rotateView() const { return m_rotateView; }
    bool isRotate() const { return m_isRotate; }
    float angle() const { return m_angle; }

    void initView();
    void beginRotate();
    void stopRotate() { m_isRotate = false; }
    void startRotate();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void stepEnded();

    RotatingImageView *m_rotateView = nullptr;
    bool m_isRotate = false;
    float m_angle = 0;
    platform::ScopedTimer m_step;
};
