#pragma once

#include "core/ui/views/JQXShareBottomView.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace ui {
class ViewController;
}

// A post's share sheet: "云朵狸社区" (forward into another community, which the page
// does), WeChat friends and moments, Weibo, QQ and SMS, each carrying
// "快来一起玩\n<the post's link>". The sheet covers the page's whole window and goes on a
// tap beside its buttons, on "取消" or when the page goes.
class JQXPostShare : public QObject, public ShareBottomViewDelegate {
    Q_OBJECT
public:
    static inline const QString kShareText = QStringLiteral("快来一起玩\n%1");
    enum Channel { kForward = 0, kWeChatFriends, kWeChatMoments, kWeibo, kQQ, kSms };

    explicit JQXPostShare(ui::ViewController *page);
    ~JQXPostShare() override;

    // Shows the sheet for the link; "云朵狸社区" dismisses it and runs `forward`.
    void startShare(const QString &shareUrl, std::function<void()> forward);
    void dismissBG();
    JQXShareBottomView *bottomView() const { return m_bottomView; }

    // Shares the link to channel 1 to 5 from the page; "分享成功" over the page when the
    // kit says so. QQ missing: the alert "您的设备没有安装QQ".
    static void shareToChannel(ui::ViewController *page, int channel, const QString &shareUrl);

    void sendShareBtnWithView(JQXShareBottomView *view, int index) override;

private:
    QPointer<ui::ViewController> m_page;
    QPointer<JQXShareBottomView> m_bottomView;
    QString m_shareUrl;
    std::function<void()> m_forward;
};
