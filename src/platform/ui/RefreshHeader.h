#pragma once

#include "platform/ui/RefreshControl.h"

namespace ui {

// The pull-down header of a list: pulled past its own height and released, it
// refreshes and runs its action; the list keeps it in view until endRefreshing().
class RefreshHeader : public RefreshControl {
    Q_OBJECT
public:
    static constexpr int kHeight = 54;

    explicit RefreshHeader(std::function<void()> action = nullptr, QWidget *parent = nullptr);

    int preferredHeight() const override { return kHeight; }

    // The list reports how far the user pulls, and when the finger lets go.
    void setPullDistance(qreal distance);
    void releasePull();
    qreal pullDistance() const { return m_pull; }

private:
    qreal m_pull = 0;
};

} // namespace ui
