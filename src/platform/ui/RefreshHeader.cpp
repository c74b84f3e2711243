/*
 * Turns the pull distance into states and picks the frame to show while pulling.
 */
#include "platform/ui/RefreshHeader.h"

namespace ui {

RefreshHeader::RefreshHeader(std::function<void()> action, QWidget *parent)
    : RefreshControl(std::move(action), parent) {
    setObjectName(QStringLiteral("refreshHeaderView"));
    setTitle(State::Idle, QStringLiteral("下拉可以刷新"));
    setTitle(State::Pulling, QStringLiteral("松开立即刷新"));
    setTitle(State::Refreshing, QStringLiteral("正在刷新数据中..."));
}

void RefreshHeader::setPullDistance(qreal distance) {
    m_pull = qMax<qreal>(0, distance);
    if (isRefreshing())
        return;
    // A pull of 27 is half of 54 and stays Idle; 54 reaches Pulling, and easing back below it
    // returns to Idle.
    setState(m_pull >= kHeight ? State::Pulling : State::Idle);
    showPullFrame(m_pull / kHeight);
}

void RefreshHeader::releasePull() {
    const bool trigger = state() == State::Pulling;
    m_pull = 0;
    if (trigger)
        beginRefreshing();
}

} // namespace ui
