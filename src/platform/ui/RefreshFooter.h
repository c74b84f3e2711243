#pragma once

#include "platform/ui/RefreshControl.h"

namespace ui {

// The load-more footer of a list: when the user scrolls to the end (or taps it) it
// loads more and runs its action. Hidden, or at the end of the data, it never runs.
class RefreshFooter : public RefreshControl {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit RefreshFooter(std::function<void()> action = nullptr, QWidget *parent = nullptr);

    int preferredHeight() const override { return kHeight; }

    void beginLoadingMore() { beginRefreshing(); }
    void endLoadingMore() { endRefreshing(); }
    // The end of the data: shows its text and stops loading; false resets it.
    void setNoMoreData(bool noMore);
    bool hasNoMoreData() const { return state() == State::NoMoreData; }

protected:
    bool canBegin() const override { return state() == State::Idle && !isHidden(); }
};

} // namespace ui
