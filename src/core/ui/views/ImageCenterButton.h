#pragma once

#include "platform/ui/Button.h"

#include <QPixmap>
#include <QSizeF>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A button whose image sits centred above its title, both centred together, and
// whose background turns grey while pressed. A zero padding or spacing, or a maximum
// image side that is not positive, means the default.
class ImageCenterButton : public ui::Button {
    Q_OBJECT
public:
    static constexpr qreal kDefaultPadding = 8;
    static constexpr qreal kDefaultImageTextSpace = 10;
    // The title's height in the layout when it has none.
    static constexpr qreal kEmptyTitleHeight = 14;

    explicit ImageCenterButton(QWidget *parent = nullptr);

    ui::ImageView *imageView() const { return m_imageView; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    void setImage(const QPixmap &image);
    void setTitle(const QString &title);

    bool imageIsRound() const { return m_imageIsRound; }
    void setImageIsRound(bool round) { setAndLayout(m_imageIsRound, round); }
    qreal padding() const { return m_padding; }
    void setPadding(qreal padding) { setAndLayout(m_padding, padding); }
    qreal imageTextSpace() const { return m_imageTextSpace; }
    void setImageTextSpace(qreal space) { setAndLayout(m_imageTextSpace, space); }
    QSizeF imageViewMaxSize() const { return m_imageViewMaxSize; }
    void setImageViewMaxSize(const QSizeF &size) { setAndLayout(m_imageViewMaxSize, size); }
    void setBorderWidth(qreal width) { setAndLayout(m_borderWidth, width); }
    void setBorderColor(const QColor &color) { setAndLayout(m_borderColor, color); }
    void setBackgroundHighlightedColor(const QColor &color) { m_highlightedColor = color; }
    void setBackgroundNormalColor(const QColor &color) { m_normalColor = color; }

    void pressed();
    void touchUp();
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    template <typename T> void setAndLayout(T &member, const T &value) {
        member = value;
        layoutSubviews();
    }
    // The pressed and released looks; named apart so Control::addAction stays visible.
    void registerPressActions();

    ui::ImageView *m_imageView = nullptr;
    ui::Label *m_titleLabel = nullptr;
    bool m_imageIsRound = false;
    qreal m_padding = 0;
    qreal m_imageTextSpace = 0;
    QSizeF m_imageViewMaxSize{0, 0};
    qreal m_borderWidth = 0;
    QColor m_borderColor;
    QColor m_highlightedColor;
    QColor m_normalColor;
};
