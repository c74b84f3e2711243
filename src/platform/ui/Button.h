#pragma once

#include "platform/ui/Control.h"

#include <QColor>
#include <QIcon>
#include <QMap>
#include <QMargins>
#include <QString>

namespace ui {

// A push button: title, image, title colour and background image per state (normal,
// highlighted, disabled, selected; a state without its own value uses the normal
// one), a background colour, and actions run on touch-up-inside.
class Button : public Control {
    Q_OBJECT
    Q_PROPERTY(QString text READ currentTitle)
public:
    enum class ImagePlacement { Left, Top };

    explicit Button(QWidget *parent = nullptr);
    explicit Button(const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title, State state = State::Normal);
    QString title(State state = State::Normal) const;
    void setTitleColor(const QColor &color, State state = State::Normal);
    QColor titleColor(State state = State::Normal) const;
    void setImage(const QIcon &image, State state = State::Normal);
    QIcon image(State state = State::Normal) const;
    void setBackgroundImage(const QIcon &image, State state = State::Normal);
    void setBackgroundColor(const QColor &color, State state);
    using View::setBackgroundColor;

    // What the button shows now.
    QString currentTitle() const;
    QColor currentTitleColor() const;
    QIcon currentImage() const;

    // The image's drawn size; its natural size (at most the button's) otherwise.
    void setImageSize(const QSize &size);
    void setImagePlacement(ImagePlacement placement);
    void setImageTitleSpacing(qreal spacing);
    void setContentEdgeInsets(const QMargins &insets);
    // Horizontal placement of image and title together; centred by default.
    void setContentHorizontalAlignment(Qt::Alignment alignment);
    // Dims the content while pressed when no highlighted look is given.
    void setAdjustsWhenHighlighted(bool adjusts);
    // A title wider than the button shrinks, down to `minimumScale` of the font,
    // before it is cut with "…".
    void setAdjustsFontSizeToFitWidth(bool adjusts, qreal minimumScale = 0.5);
    // The title as drawn now: shortened with "…" when it does not fit.
    QString shownTitle() const;

    QSize sizeHint() const override;
    void sizeToFit();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    template <typename T> static T forState(const QMap<State, T> &map, State state, const T &fallback);
    QSize imageSizeFor(const QIcon &icon) const;
    // The font the title `t` is drawn in within `width`; the width it may take.
    QFont titleFont(const QString &t, qreal width) const;
    qreal titleRoom() const;
    State lookupState() const;
    bool hasOwn(State state) const;

    QMap<State, QString> m_titles;
    QMap<State, QColor> m_titleColors;
    QMap<State, QIcon> m_images;
    QMap<State, QIcon> m_backgroundImages;
    QMap<State, QColor> m_backgroundColors;
    QSize m_imageSize;
    ImagePlacement m_placement = ImagePlacement::Left;
    qreal m_spacing = 4;
    QMargins m_insets;
    Qt::Alignment m_hAlign = Qt::AlignHCenter;
    bool m_adjusts = true;
    bool m_fitsWidth = false;
    qreal m_minimumScale = 0.5;
};

} // namespace ui
