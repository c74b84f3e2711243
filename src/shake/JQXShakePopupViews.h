#pragma once

#include "platform/ui/View.h"

#include <QPointer>

#include <functional>

class JQXShakeAdvViewController;

namespace ui {
class Button;
class ImageView;
class ViewController;
} // namespace ui

// The full-screen views that tell what a shake found: a picture with two buttons that
// report their taps through callbacks the creator sets. A callback left unset makes
// its button do nothing. The creator decides what each button means.

// A base for the three: the picture (inset 20 top, 10 left and right, 15 bottom) that
// takes touches and holds the buttons, laid out again on every pass.
class JQXShakeResultView : public ui::View {
    Q_OBJECT
public:
    ui::ImageView *backImageview() const { return m_backImageview; }

    // Asks the page that presented the view (parentVC, held weakly) to take down what
    // it presented, with the presenting animation or a given one; nothing when it is
    // gone or presented nothing.
    void dismissAction();
    void dismissViewFadeAction();
    void dismissViewSlideAction();
    void dismissViewSpringAction();
    void dismissViewDropAction();

protected:
    explicit JQXShakeResultView(QWidget *parent);
    void resizeEvent(QResizeEvent *event) override;
    // The picture and the buttons; also run on changes the view hears of only once shown.
    void layoutSubviews();
    // Places the buttons in the view's own coordinates.
    virtual void layoutButtons() = 0;
    // `button` in view coordinates, placed inside the picture that holds it.
    void place(ui::Button *button, const QRectF &inView);
    // The upper button: centred, W/3 wide, H×30/568 high, its bottom H/3 − H×k/568
    // above the view's bottom.
    QRectF upperFrame(qreal k) const;
    // A button of the same size right under `upper`, `gap` below it.
    static QRectF lowerFrame(const QRectF &upper, qreal gap);

    ui::ImageView *m_backImageview = nullptr;
    QPointer<ui::ViewController> m_parentVC;
};

// A box was found (code 10000): "shake_yz", "确  定" / "离  开".
class PopupView : public JQXShakeResultView {
    Q_OBJECT
public:
    explicit PopupView(QWidget *parent = nullptr);

    // Weak: the page that presented the view, used only to dismiss it.
    ui::ViewController *parentVC() const { return m_parentVC; }
    void setParentVC(ui::ViewController *vc) { m_parentVC = vc; }
    void setSureClickBlock(std::function<void()> block) { m_sureClickBlock = std::move(block); }
    void setLeaveClickBlock(std::function<void()> block) { m_leaveClickBlock = std::move(block); }

    ui::Button *sureBtn() const { return m_sureBtn; }
    ui::Button *leaveBtn() const { return m_leaveBtn; }

protected:
    void layoutButtons() override;

private:
    ui::Button *m_sureBtn = nullptr;
    ui::Button *m_leaveBtn = nullptr;
    std::function<void()> m_sureClickBlock;
    std::function<void()> m_leaveClickBlock;
};

// Nothing was found (code 50000): "Nobag", "继  续" / "离  开". Only the first tap
// on "离  开" is reported.
class PopViewNo : public JQXShakeResultView {
    Q_OBJECT
public:
    explicit PopViewNo(QWidget *parent = nullptr);

    JQXShakeAdvViewController *parentVC() const;
    void setParentVC(JQXShakeAdvViewController *vc);
    bool clickContinue() const { return m_clickContinue; }
    void setClickLeaveBlock(std::function<void(ui::Button *)> block) { m_clickLeaveBlock = std::move(block); }
    void setClickContinueBlock(std::function<void(ui::Button *)> block) { m_clickContinueBlock = std::move(block); }

    ui::Button *continueBtn() const { return m_continueBtn; }
    ui::Button *leaveBtn() const { return m_leaveBtn; }

protected:
    void layoutButtons() override;

private:
    void leaveBtnClick(ui::Button *button);

    bool m_clickContinue = false;
    ui::Button *m_continueBtn = nullptr;
    ui::Button *m_leaveBtn = nullptr;
    std::function<void(ui::Button *)> m_clickLeaveBlock;
    std::function<void(ui::Button *)> m_clickContinueBlock;
};

// A red box: kind "1" (code 60000) shows "BlackRedBox" with "家乡豆奖励" / "离开";
// any other kind shows "BlackRedBoxM" (or "BlackRedBox" for an unknown kind) with
// "加油" alone.
class JQXRedpaperView : public JQXShakeResultView {
    Q_OBJECT
public:
    explicit JQXRedpaperView(QWidget *parent = nullptr);

    QString isM() const { return m_isM; }
    void setIsM(const QString &kind);
    void setRuleClickBlock(std::function<void()> block) { m_ruleClickBlock = std::move(block); }
    void setFuelClickBlock(std::function<void()> block) { m_fuelClickBlock = std::move(block); }

    ui::Button *ruleBtn() const { return m_ruleBtn; }
    ui::Button *fuelBtn() const { return m_fuelBtn; }

protected:
    void layoutButtons() override;

private:
    QString m_isM;
    ui::Button *m_ruleBtn = nullptr;
    ui::Button *m_fuelBtn = nullptr;
    std::function<void()> m_ruleClickBlock;
    std::function<void()> m_fuelClickBlock;
};
