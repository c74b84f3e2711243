#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace ui {
class ImageView;
}

// The pictures of a post or an introduction item: at most ten, three to a row, side
// (W - 40) / 3 design points with gaps of 10, each with the placeholder "CreatTribe-3"
// until it arrives. A tap reports the picture's index.
class JQXPictureGrid : public ui::View {
    Q_OBJECT
public:
    static constexpr int kMaxPictures = 10;

    JQXPictureGrid(const QString &pictureName, QWidget *parent);

    // The addresses in order; those after the tenth are not shown.
    void setUrls(const QStringList &urls);
    int count() const { return m_count; }
    void setTapAction(std::function<void(int index)> action) { m_tap = std::move(action); }
    // Places the grid at y across the screen; answers its height, 0 (and hidden) without
    // pictures.
    qreal layoutAt(qreal y);
    QList<ui::ImageView *> pictureViews() const { return m_pictures; }
    static int rows(int pictures);

private:
    QList<ui::ImageView *> m_pictures;
    int m_count = 0;
    std::function<void(int)> m_tap;
};
