#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// What the job and the second-hand details share: the "详情" bar whose back goes back,
// the scroll view that fills the page, and the floating button that calls, `callInset`
// from the right and, unless the page places it, 55 points above the bottom. The pages'
// pictures turn only while they show.
class ClassifiedsDetailPage : public ui::ViewController {
    Q_OBJECT
public:
    ui::ScrollView *globalScrolleview() const { return m_globalScrolleview; }
    ui::Button *callButton() const { return m_callButton; }

    // The call button's tap: asks before dialling the detail's number.
    virtual void callToCompany() = 0;
    void leftButtonClick();

protected:
    ClassifiedsDetailPage(qreal callInset, QObject *parent);

    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // The picture timer starts on showing and stops on leaving.
    virtual void startTurning() = 0;
    virtual void stopTurning() = 0;

    void configNavgationBar();
    // The call button, off until the detail names a number.
    void setupCallphoneNumber();
    void placeCallButton();
    // Where the floating call button's bottom edge lies in the page's view.
    virtual qreal callButtonBottom();
    // How far up from the page's bottom the call button reaches: content that ends this
    // much further down scrolls its last line clear of it.
    qreal callButtonReach();

    QPointer<ui::ScrollView> m_globalScrolleview;
    QPointer<ui::Button> m_callButton;

private:
    qreal m_callInset;
};
