#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QIcon>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// What a tap on the bar's buttons tells its page; a page that does not override an
// operation makes that tap do nothing.
class NavigatonBarViewDelegate {
public:
    virtual ~NavigatonBarViewDelegate() = default;
    virtual void leftButtonClick() {}
    virtual void rightButtonClick() {}
};

// The navigation bar that a page draws itself at the top of its view: a background,
// a centred title, a button on each side and a text over each button (the texts let
// touches through, so a text over a shown button acts as a text button).
class NavigatonBarView : public ui::View {
    Q_OBJECT
public:
    static constexpr int kHeight = 65;
    // The status bar above the buttons and the title.
    static constexpr int kStatusBarHeight = 20;
    static constexpr int kSideWidth = 60;

    // Any picture may be null.
    NavigatonBarView(const QIcon &leftButtonPicNormal, const QIcon &leftButtonPicHighlight,
                     const QIcon &rightButtonPicNormal, const QIcon &rightButtonPicHighlight, const QColor &fontColor,
                     QWidget *parent = nullptr);

    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Button *leftButton() const { return m_leftButton; }
    ui::Button *rightButton() const { return m_rightButton; }
    ui::ImageView *backGroundImgeView() const { return m_backGroundImgeView; }
    ui::Label *leftLabel() const { return m_leftLabel; }
    ui::Label *rightLabel() const { return m_rightLabel; }

    QIcon leftButtonPicNormal() const { return m_leftNormal; }
    void setLeftButtonPicNormal(const QIcon &icon) { m_leftNormal = icon; }
    QIcon leftButtonPicHighlight() const { return m_leftHighlight; }
    void setLeftButtonPicHighlight(const QIcon &icon) { m_leftHighlight = icon; }
    QIcon rightButtonPicNormal() const { return m_rightNormal; }
    void setRightButtonPicNormal(const QIcon &icon) { m_rightNormal = icon; }
    QIcon rightButtonPicHighlight() const { return m_rightHighlight; }
    void setRightButtonPicHighlight(const QIcon &icon) { m_rightHighlight = icon; }

    // Not owned: the page that owns the bar is its delegate and outlives it.
    NavigatonBarViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(NavigatonBarViewDelegate *delegate) { m_delegate = delegate; }

    // 0 no buttons, 1 the left one, 2 the right one, 3 both; the shown buttons get
    // their stored pictures. Other values do nothing.
    int navagationBarStyle() const { return m_style; }
    void setNavagationBarStyle(int style);

    void navigationLeftButtonClick();
    void navigationRightButtonClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    ui::ImageView *m_backGroundImgeView = nullptr;
    ui::Label *m_titleLabel = nullptr;
    ui::Button *m_leftButton = nullptr;
    ui::Button *m_rightButton = nullptr;
    ui::Label *m_rightLabel = nullptr;
    ui::Label *m_leftLabel = nullptr;
    QIcon m_leftNormal;
    QIcon m_leftHighlight;
    QIcon m_rightNormal;
    QIcon m_rightHighlight;
    NavigatonBarViewDelegate *m_delegate = nullptr;
    int m_style = 0;
};
