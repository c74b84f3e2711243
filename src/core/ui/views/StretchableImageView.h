#pragma once

#include "platform/ui/View.h"

#include <QPixmap>

// Draws a picture stretched to the view with caps at half its width and height: the
// corners keep their size and only the middle row and column stretch, so a small
// panel picture serves any size.
class StretchableImageView : public ui::View {
    Q_OBJECT
public:
    explicit StretchableImageView(QWidget *parent = nullptr);

    void setImage(const QPixmap &image);
    QPixmap image() const { return m_image; }

    static void draw(QPainter &painter, const QRect &target, const QPixmap &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
};
