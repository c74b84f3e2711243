#pragma once

#include "classifieds/ClassifiedsDetailPage.h"
#include "classifieds/JQXJobDetail.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"

#include <QPointer>

#include <optional>

// "详情" of one job: logo, title, salary and licence mark; the job description and the
// company's name, address and e-mail; a carousel of the company's pictures that turns
// every 3 seconds while the page shows and rests while a finger is on it; the company
// introduction; and a floating button that calls the recruitment phone.
class JQXWorkDetailViewController : public ClassifiedsDetailPage {
    Q_OBJECT
public:
    static constexpr qint64 kCarouselMs = 3000;

    explicit JQXWorkDetailViewController(QObject *parent = nullptr);
    ~JQXWorkDetailViewController() override;

    QString aid() const { return m_aid; }
    void setAid(const QString &aid) { m_aid = aid; }
    const std::optional<JQXJobDetail> &jobdetail() const { return m_jobdetail; }

    ui::ScrollView *scrollView() const { return m_scrollView; }
    ui::PageControl *pageControl() const { return m_pageControl; }
    ui::View *bottomview() const { return m_bottomview; }
    bool isCarouselRunning() const { return m_timer.isActive(); }

    void addTimer();
    void removeTimer();
    void startPalyimage();
    void callToCompany() override;

protected:
    void viewDidLoad() override;
    void startTurning() override { addTimer(); }
    void stopTurning() override { removeTimer(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpglobalScrolleview();
    void getjobDetailTonetwork();
    void showDetail(const JQXJobDetail &detail);
    void setupTopview();
    void setupPostionandCommpaydescribe();
    void setUpCarousel();
    void setupCompanyDes();
    void carouselScrolled();
    void carouselStopped();
    int pictureCount() const;

    QString m_aid;
    std::optional<JQXJobDetail> m_jobdetail;
    QPointer<ui::View> m_topview;
    QPointer<ui::View> m_postionview;
    QPointer<ui::View> m_views;
    QPointer<ui::View> m_bottomview;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<QObject> m_carousel; // m_scrollView, which the filter knows also while it is torn down
    QPointer<ui::PageControl> m_pageControl;
    qreal m_cacheHeight = 0;
    bool m_dragging = false;
    platform::ScopedTimer m_timer;
    rx::DisposeBag m_bag; // last: the request ends first
};
