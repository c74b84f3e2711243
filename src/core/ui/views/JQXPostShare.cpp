/*
 * Puts a share sheet on the outermost controller's view and routes its taps. Index 0 closes the
 * sheet and runs the forward callback, the cancel index just closes it, and other indexes go to
 * shareToChannel, which prepares the kit's platform data and then posts. startShare stores the
 * link and the callback that later taps read. The sheet is held through a QPointer, because its
 * widget parent can delete it first.
 */
#include "core/ui/views/JQXPostShare.h"

#include "core/ui/kit/Feedback.h"
#include "core/ui/kit/ResourceImage.h"
#include "kits/Kits.h"
#include "kits/share/ShareKit.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/ViewController.h"

namespace {

const QString kJQXPostShareAppTitle = QStringLiteral("云朵狸");
const QString kRezTitle = QStringLiteral("rez社区");

// Climbs to the controller without a parent, so the sheet also covers what the containers draw
// around the page. The page must not be null.
QWidget *topView(ui::ViewController *page) {
    ui::ViewController *top = page;
    while (top->parentViewController())
        top = top->parentViewController();
    return top->view();
}

// The outcome comes through the kit's callback, and codes other than success end there without a
// tip.
void post(ui::ViewController *page, const QString &channel, const QString &text, bool withImage) {
    kits::ShareContent content;
    content.text = text;
    if (withImage)
        content.image = resourceImage(QStringLiteral("share_vavuzudir")).toImage();
    // The page may close before the kit answers, so the callbacks hold it weakly and check it
    // again on the main thread.
    QPointer<ui::ViewController> weak(page);
    kits::Kits::instance().share().postShare(channel, content, [weak](int code) {
        if (code != kits::kShareResponseSuccess)
            return;
        // The kit may answer from another thread; the tip belongs to the main one.
        platform::dispatchMain([weak] {
            if (weak)
                Feedback::tip(QStringLiteral("分享成功"), weak->view());
        });
    });
}

} // namespace

JQXPostShare::JQXPostShare(ui::ViewController *page) : QObject(page), m_page(page) {}

JQXPostShare::~JQXPostShare() {
    // The sheet is a child of the top view, not of this object, so it would stay on screen after
    // the page had gone. Deleting an already cleared pointer does nothing.
    delete m_bottomView.data();
}

void JQXPostShare::startShare(const QString &shareUrl, std::function<void()> forward) {
    if (!m_page)
        return;
    m_shareUrl = shareUrl;
    m_forward = std::move(forward);
    // An earlier sheet goes first, so this object has at most one up.
    delete m_bottomView.data();
    auto *sheet = new JQXShareBottomView(topView(m_page));
    sheet->setObjectName(QStringLiteral("postShareSheetView"));
    sheet->setTag(1);
    // The order must match the Channel enum, since a button reports its position and that number
    // is used as the channel: "QQ好友" is fifth, so it reports 4, which is kQQ.
    sheet->createShareViewWithTitleArray(
        {QStringLiteral("云朵狸社区"), QStringLiteral("微信好友"), QStringLiteral("微信朋友圈"),
         QStringLiteral("新浪微博"), QStringLiteral("QQ好友"), QStringLiteral("短信")},
        {QStringLiteral("shop_logo.png"), QStringLiteral("share_weixin.png"), QStringLiteral("share_friend.png"),
         QStringLiteral("share_sina.png"), QStringLiteral("share_qq.png"), QStringLiteral("share_massage.png")});
    sheet->setDelegate(this);
    // The dim view is made by createShareViewWithTitleArray, so this lookup has to follow that
    // call.
    if (auto *dim = sheet->findChild<ui::View *>(QStringLiteral("shareDimView"))) {
        QPointer<JQXPostShare> self(this);
        dim->setTapAction([self] {
            if (self)
                self->dismissBG();
        });
    }
    m_bottomView = sheet;
    sheet->show();
    sheet->raise();
}

void JQXPostShare::dismissBG() {
    // Deferred because this runs inside a tap handler of the sheet's own views; deleting at once
    // would destroy the view that is still handling the tap. Clearing the pointer makes
    // bottomView() null straight away.
    if (m_bottomView)
        m_bottomView->deleteLater();
    m_bottomView = nullptr;
}

void JQXPostShare::sendShareBtnWithView(JQXShareBottomView *, int index) {
    if (index == kForward) {
        dismissBG();
        if (m_forward)
            m_forward();
        return;
    }
    if (index == JQXShareBottomView::kCancelIndex) {
        dismissBG();
        return;
    }
    // The sheet stays open after a channel tap, so another channel can be picked.
    shareToChannel(m_page, index, m_shareUrl);
}

void JQXPostShare::shareToChannel(ui::ViewController *page, int channel, const QString &shareUrl) {
    if (!page)
        return;
    kits::ShareKit &kit = kits::Kits::instance().share();
    const QString text = kShareText.arg(shareUrl);
    switch (channel) {
    case kWeChatFriends:
    case kWeChatMoments:
        // Both WeChat targets are set whichever was tapped; they share the link but carry
        // different titles.
        kit.setPlatformData(kits::kSharePlatformWechatSession, {shareUrl, kRezTitle});
        kit.setPlatformData(kits::kSharePlatformWechatTimeline, {shareUrl, kJQXPostShareAppTitle});
        post(page, channel == kWeChatFriends ? kits::kSharePlatformWechatSession : kits::kSharePlatformWechatTimeline,
             text, true);
        break;
    case kWeibo:
        post(page, kits::kSharePlatformSina, text, true);
        break;
    case kQQ:
        // Checked before the QQ data is set, so a device without QQ leaves the kit's settings as
        // they were.
        if (!kit.isQQInstalled()) {
            Feedback::alert(page, QStringLiteral("温馨提示"), QStringLiteral("您的设备没有安装QQ"));
            return;
        }
        kit.setPlatformData(kits::kSharePlatformQQ, {shareUrl, kRezTitle});
        {
            // Qzone takes only its title: the link it was given stays.
            kits::SharePlatformData qzone = kit.platformDataFor(kits::kSharePlatformQzone);
            qzone.title = kJQXPostShareAppTitle;
            kit.setPlatformData(kits::kSharePlatformQzone, qzone);
        }
        post(page, kits::kSharePlatformQQ, text, true);
        break;
    case kSms:
        // A text message goes without a picture and needs no platform data, as the link is already
        // in the text.
        post(page, kits::kSharePlatformSms, text, false);
        break;
    default:
        break;
    }
}
