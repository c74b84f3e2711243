/*
 * Gives the shared control its load-more texts and a tap that starts loading.
 */
#include "platform/ui/RefreshFooter.h"

namespace ui {

RefreshFooter::RefreshFooter(std::function<void()> action, QWidget *parent)
    : RefreshControl(std::move(action), parent) {
    setObjectName(QStringLiteral("loadMoreFooterView"));
    setTitle(State::Idle, QStringLiteral("上拉加载更多..."));
    setTitle(State::Refreshing, QStringLiteral("正在加载更多的数据..."));
    setTitle(State::NoMoreData, QStringLiteral("已经全部加载完毕"));
    setTapAction([this] { beginRefreshing(); });
}

// Clearing resets only the end state, so a load in progress is not cut off.
void RefreshFooter::setNoMoreData(bool noMore) {
    if (noMore)
        setState(State::NoMoreData);
    else if (state() == State::NoMoreData)
        setState(State::Idle);
}

} // namespace ui
