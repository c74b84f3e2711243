/*
 * Offers an invitation link on a sheet of platforms and posts it to the one chosen. showSheet
 * builds the sheet and leaves the taps on its items to the delegate; share() then turns an item
 * index into a platform, prepares that platform's data and posts. The lists of titles, pictures
 * and platform names are matched by index alone, so a change to one must be made in all three at
 * the same place.
 */
#include "core/ui/views/JQXInviteShare.h"

#include "core/session/JQXUserInfoManagerShared.h"
#include "core/ui/kit/JQXLoading.h"
#include "core/ui/kit/ResourceImage.h"
#include "kits/Kits.h"
#include "kits/share/ShareKit.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace {
const QString kAppTitle = QStringLiteral("云朵狸");
}

const QStringList &JQXInviteShare::titles() {
    static const QStringList t{QStringLiteral("微信好友"), QStringLiteral("微信朋友圈"), QStringLiteral("新浪微博"),
                               QStringLiteral("QQ好友"),   QStringLiteral("QQ空间"),     QStringLiteral("短信")};
    return t;
}

const QStringList &JQXInviteShare::images() {
    static const QStringList i{QStringLiteral("share_weixin.png"), QStringLiteral("share_friend.png"),
                               QStringLiteral("share_sina.png"),   QStringLiteral("share_qq.png"),
                               QStringLiteral("share_zone.png"),   QStringLiteral("share_massage.png")};
    return i;
}

// An index outside the list, the cancel index 100 included, gives an empty name, which share()
// takes as nothing to post.
QString JQXInviteShare::platformName(int index) {
    static const QStringList names{kits::kSharePlatformWechatSession, kits::kSharePlatformWechatTimeline,
                                   kits::kSharePlatformSina,          kits::kSharePlatformQQ,
                                   kits::kSharePlatformQzone,         kits::kSharePlatformSms};
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

// Host and user id are read on each call, so the link follows a change of either.
QString JQXInviteShare::inviteLink() {
    return platform::Settings::instance().mainHost() + QStringLiteral("share/register?fromId=") +
           JQXUserInfoManagerShared::sharedInstance().readUid();
}

QString JQXInviteShare::shareText() {
    return QStringLiteral("rez，家乡味，亲友团，同城抢蟠桃！") + inviteLink();
}

QWidget *JQXInviteShare::topView(ui::ViewController *page) {
    // `page` must not be null; a page without a parent is its own top.
    ui::ViewController *top = page;
    while (top->parentViewController())
        top = top->parentViewController();
    return top->view();
}

JQXShareBottomView *JQXInviteShare::showSheet(ui::ViewController *page, ShareBottomViewDelegate *delegate) {
    QWidget *top = topView(page);
    auto *sheet = new JQXShareBottomView(top);
    sheet->setObjectName(QStringLiteral("shareBottomView"));
    sheet->setTag(1);
    sheet->createShareViewWithTitleArray(titles(), images());
    // The sheet can also be removed through share(), so the tap action holds it weakly. Removal is
    // deferred because the action runs from within the sheet's own tap handling, where deleting it
    // directly would destroy an object still in use.
    QPointer<JQXShareBottomView> weak(sheet);
    sheet->setTapAction([weak] {
        if (weak)
            weak->deleteLater();
    });
    sheet->setDelegate(delegate);
    sheet->setGeometry(top->rect());
    sheet->show();
    sheet->raise();
    return sheet;
}

void JQXInviteShare::share(ui::ViewController *page, JQXShareBottomView *sheet, int index,
                           std::function<void()> beforeTip) {
    // Cancel is handled before the name lookup; it has no platform name, so the empty-name return
    // below would leave the sheet standing. No other index removes the sheet here.
    if (index == JQXShareBottomView::kCancelIndex) {
        if (sheet)
            sheet->deleteLater();
        return;
    }
    // The class name is needed in this call because the local variable of the same name hides the
    // method.
    const QString platformName = JQXInviteShare::platformName(index);
    if (platformName.isEmpty())
        return;
    kits::ShareKit &kit = kits::Kits::instance().share();
    const QString link = inviteLink();
    if (platformName == kits::kSharePlatformQQ || platformName == kits::kSharePlatformQzone) {
        // Checked before any data is set, so without QQ the method ends with the alert and nothing
        // is posted.
        if (!kit.isQQInstalled()) {
            auto *alert = new ui::AlertController(QStringLiteral("温馨提示"), QStringLiteral("您的设备没有安装QQ"));
            alert->addAction(QStringLiteral("确定"));
            alert->present(page);
            return;
        }
        kits::setQQChannelData(kit, platformName, link, kAppTitle);
    } else if (platformName == kits::kSharePlatformWechatSession ||
               platformName == kits::kSharePlatformWechatTimeline) {
        // Both WeChat platforms get the link and title, whichever of the two was chosen. Sina and
        // SMS get no such data; their link travels at the end of the text.
        kit.setPlatformData(kits::kSharePlatformWechatSession, {link, kAppTitle});
        kit.setPlatformData(kits::kSharePlatformWechatTimeline, {link, kAppTitle});
    }
    kits::ShareContent content;
    content.text = shareText();
    if (platformName != kits::kSharePlatformSms)
        content.image = resourceImage(QStringLiteral("share_vavuzudir")).toImage();
    // The response may arrive after the page has gone, so the callback holds it weakly.
    QPointer<ui::ViewController> weak(page);
    kit.postShare(platformName, content, [weak, beforeTip](int responseCode) {
        // Any other response code, a failure included, ends without a tip.
        if (responseCode != kits::kShareResponseSuccess)
            return;
        // The callback and the tip touch widgets, which Qt allows only on the main thread. The
        // page is checked inside the dispatched call, since it may go away while that call waits.
        platform::dispatchMain([weak, beforeTip] {
            if (weak && beforeTip)
                beforeTip();
            // Checked again because `beforeTip` may itself have removed the page.
            if (weak)
                JQXLoading::JQXToolTipInWindow(QStringLiteral("分享成功"), weak->view());
        });
    });
}
