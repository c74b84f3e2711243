#pragma once

#include "core/ui/views/JQXShareBottomView.h"

#include <QPointer>

#include <functional>

namespace ui {
class ViewController;
}

// The invitation share of the shake page and the nearby offers: a sheet of six
// platforms over the whole tab page, and the post of the invitation link (the main
// API host, "share/register?fromId=" and the user id) to the chosen one.
class JQXInviteShare {
public:
    static const QStringList &titles();
    static const QStringList &images();
    // The kit's platform name for a sheet index, empty for any other.
    static QString platformName(int index);
    static QString inviteLink();
    static QString shareText();

    // Builds the sheet (tag 1) over the top view of `page`; a tap on it removes it.
    static JQXShareBottomView *showSheet(ui::ViewController *page, ShareBottomViewDelegate *delegate);
    // What a tap on the sheet's item `index` does for `page`: 100 removes the sheet;
    // QQ and Qzone without QQ show "您的设备没有安装QQ"; a platform posts the text
    // (and the picture, but to SMS) and a success shows "分享成功".
    // `beforeTip`, when given, runs on a success just before the tip.
    static void share(ui::ViewController *page, JQXShareBottomView *sheet, int index,
                      std::function<void()> beforeTip = {});
    // The view of the outermost controller holding `page`.
    static QWidget *topView(ui::ViewController *page);
};
