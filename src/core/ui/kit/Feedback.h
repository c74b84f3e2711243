#pragma once

#include <QString>

class QWidget;
namespace rx {
struct Error;
}
namespace ui {
class ViewController;
}

// What pages tell the user: tips, alerts and failed requests. The network tip and the
// choice between it and a refusal's words are `Failure`'s (core/net/Failure.h).
struct Feedback {
    static inline const QString kAlertTitle = QStringLiteral("温馨提示");
    static inline const QString kOk = QStringLiteral("确定");
    static inline const QString kCancel = QStringLiteral("取消");
    // The loading overlay's title while a page fetches.
    static inline const QString kLoadingTitle = QStringLiteral("正在获取");

    // A short tip over the view (2 seconds).
    static void tip(const QString &text, QWidget *view);
    // A request that failed in transport: the overlay over `view` goes, the tip says so.
    static void showNetworkFailure(QWidget *view);
    // A request that failed: the overlay over `view` goes, `Failure::tipFor` shows.
    static void showFailure(const rx::Error &error, QWidget *view);
    // An alert with the single button "确定", which only closes it.
    static void alert(ui::ViewController *from, const QString &title, const QString &message);
};
