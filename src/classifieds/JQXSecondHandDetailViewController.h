#pragma once

#include "classifieds/JQXSecondDetail.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <optional>

// "详情" of one second-hand offer: a picture pager that moves on every 2 seconds while
// the page shows (from two pictures on), the title, "<price>元" and the seller's kind,
// the description under "商品描述", and a floating button that calls the seller.
class JQXSecondHandDetailViewController : public ui::ViewController {
    Q_OBJECT
public:
    static constexpr qint64 kPagerMs = 2000;

    explicit JQXSecondHandDetailViewController(QObject *parent = nullptr);
    ~JQXSecondHandDetailViewController() override;

    QString suId() const { return m_suId; }
    void setSuId(const QString &suId) { m_suId = suId; }
    const std::optional<JQXSecondDetail> &seconddetail() const { return m_seconddetail; }
    const QStringList &imageDataArray() const { return m_imageDataArray; }

    ui::ScrollView *globalScrolleview() const { return m_globalScrolleview; }
    ui::ScrollView *scrollView() const { return m_scrollView; }
    ui::PageControl *PageControl() const { return m_pageControl; }
    ui::Button *callButton() const { return m_callButton; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *priceLabel() const { return m_priceLabel; }
    ui::Label *identityLabel() const { return m_identityLabel; }
    ui::Label *descriptionLabel() const { return m_descriptionLabel; }
    bool isPagerRunning() const { return m_timer.isActive(); }

    void ruuingTimer();
    void callToCompany();
    void leftButtonClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void configNavgationBar();
    void creatImageplaer();
    void setupTopic();
    void setupCallphoneNumber();
    void placeCallButton();
    void getsecondDetailTonetwork();
    void startPager();
    void pagerStopped();

    QString m_suId;
    std::optional<JQXSecondDetail> m_seconddetail;
    QStringList m_imageDataArray;
    QPointer<ui::ScrollView> m_globalScrolleview;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::PageControl> m_pageControl;
    QPointer<ui::View> m_topBlock;
    QPointer<ui::View> m_descriptionBlock;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_priceLabel;
    QPointer<ui::Label> m_identityLabel;
    QPointer<ui::Label> m_descriptionLabel;
    QPointer<ui::Button> m_callButton;
    platform::ScopedTimer m_timer; // the one pager timer
    rx::DisposeBag m_bag;          // last: the request ends first
};
