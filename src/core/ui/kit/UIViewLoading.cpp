/*
 * Shows a loading, result or retry state on a host view. The three public calls share one lookup
 * that reuses the host's JQXLoadingView or makes one, so repeated calls work on the same state
 * view. A null host is accepted and gives null back.
 */
#include "core/ui/kit/UIViewLoading.h"

#include "core/ui/kit/JQXLoadingView.h"

#include <QWidget>

JQXLoadingView *UIViewLoading::stateView(QWidget *view) {
    if (!view)
        return nullptr;
    // Direct children only: a state view further down belongs to a nested host and must not be
    // taken for this one's.
    if (auto *existing = view->findChild<JQXLoadingView *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto *created = new JQXLoadingView(view);
    created->show();
    return created;
}

JQXLoadingView *UIViewLoading::JQXLoadingInSelf(QWidget *view) {
    JQXLoadingView *state = stateView(view);
    if (state)
        state->showJQXLoadingStateView(JQXLoadingView::Loading, nullptr, QString(), QString());
    return state;
}

JQXLoadingView *UIViewLoading::JQXLoadingDoneInSelf(QWidget *view, int state, const QString &title) {
    JQXLoadingView *stateView = UIViewLoading::stateView(view);
    if (stateView)
        stateView->showJQXLoadingStateView(state, nullptr, title, QString());
    // Removed gives the caller null, though a state view was still found or made to carry out the
    // call.
    return state == JQXLoadingView::Removed ? nullptr : stateView;
}

JQXLoadingView *UIViewLoading::JQXLoadingCycleInSelf(QWidget *view, std::function<void()> cycle, const QString &title,
                                                     const QString &buttonTitle) {
    JQXLoadingView *state = stateView(view);
    if (state)
        state->showJQXLoadingStateView(JQXLoadingView::Failed, std::move(cycle), title, buttonTitle);
    return state;
}
