#pragma once

#include "classifieds/ClassifiedsDetailPage.h"
#include "classifieds/JQXSecondDetail.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <optional>

// "详情" of one second-hand offer: a picture pager that moves on every 2 seconds while
// the page shows (from two pictures on), the title, "<price>元" and the seller's kind,
// the description under "商品描述", and a floating button that calls the seller.
class JQXSecondHandDetailViewController : public ClassifiedsDetailPage {
    Q_OBJECT
public:
    static constexpr qint64 kPagerMs = 2000;

    explicit JQXSecondHandDetailViewController(QObject *parent = nullptr);
    ~JQXSecondHandDetailViewController() override;

    QString suId() const { return m_suId; }
    void setSuId(const QString &suId) { m_suId = suId; }
    // Before the view loads: an offer still being written, shown as its detail will show
    // it once published (its photos in the pager), under "预览", asking and calling no one.
    void setPreview(const JQXSecondDetail &detail, const QList<QPixmap> &pictures);
    bool isPreview() const { return m_preview; }
    const std::optional<JQXSecondDetail> &seconddetail() const { return m_seconddetail; }
    const QStringList &imageDataArray() const { return m_imageDataArray; }

    ui::ScrollView *scrollView() const { return m_scrollView; }
    ui::PageControl *PageControl() const { return m_pageControl; }
    ui::Label *titleLabel() const { return m_titleLabel; }
    ui::Label *priceLabel() const { return m_priceLabel; }
    ui::Label *identityLabel() const { return m_identityLabel; }
    ui::Label *descriptionLabel() const { return m_descriptionLabel; }
    bool isPagerRunning() const { return m_timer.isActive(); }

    void ruuingTimer();
    void callToCompany() override;

protected:
    void viewDidLoad() override;
    void startTurning() override { startPager(); }
    void stopTurning() override { m_timer.cancel(); }
    qreal callButtonBottom() override;

private:
    void creatImageplaer();
    void setupTopic();
    void getsecondDetailTonetwork();
    void startPager();
    void pagerStopped();
    int pictureCount() const { return m_preview ? int(m_previewPictures.size()) : int(m_imageDataArray.size()); }

    QString m_suId;
    std::optional<JQXSecondDetail> m_seconddetail;
    QStringList m_imageDataArray;
    QList<QPixmap> m_previewPictures;
    bool m_preview = false;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::PageControl> m_pageControl;
    QPointer<ui::View> m_topBlock;
    QPointer<ui::View> m_descriptionBlock;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Label> m_priceLabel;
    QPointer<ui::Label> m_identityLabel;
    QPointer<ui::Label> m_descriptionLabel;
    platform::ScopedTimer m_timer; // the one pager timer
    rx::DisposeBag m_bag;          // last: the request ends first
};
