#pragma once

#include <QString>

#include <functional>

class QWidget;
class JQXLoadingView;

// The state view of a host view: found among its direct subviews, or added on top.
class UIViewLoading {
public:
    static JQXLoadingView *JQXLoadingInSelf(QWidget *view);
    static JQXLoadingView *JQXLoadingDoneInSelf(QWidget *view, int state, const QString &title);
    static JQXLoadingView *JQXLoadingCycleInSelf(QWidget *view, std::function<void()> cycle, const QString &title,
                                                 const QString &buttonTitle);

private:
    static JQXLoadingView *stateView(QWidget *view);
};
