#pragma once

#include "core/ui/kit/Ownership.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Subject.h"

#include <QPointer>
#include <QVariant>

#include <functional>

// A page's view model: the page owns it (a new one replaces and deletes the old) and
// hears its two streams through the page's own dispose bag. A page declares
//
//     ViewModelBinding<JQXFooViewModel> m_viewModel;
//     rx::DisposeBag m_bag; // last: subscriptions end first
//
// and binds once, in viewDidLoad:
//
//     m_viewModel.bind(this, m_bag, &JQXFooViewController::contentUpdated,
//                      &JQXFooViewController::requestFailed);
//
// The handlers are members of the page, or callables taking the page first; they run
// only while the page lives. When the page closes, its bag ends the subscriptions and
// the view model goes with the page, cancelling the requests it still waits for.
template <typename ViewModel> class ViewModelBinding {
public:
    ViewModelBinding() = default;
    ViewModelBinding(const ViewModelBinding &) = delete;
    ViewModelBinding &operator=(const ViewModelBinding &) = delete;

    ViewModel *get() const { return m_viewModel.data(); }
    ViewModel *operator->() const { return m_viewModel.data(); }
    explicit operator bool() const { return !m_viewModel.isNull(); }

    // `page` takes `viewModel`, deleting the one it had; once bound, the new one is
    // bound to the same handlers.
    void set(QObject *page, ViewModel *viewModel) {
        if (m_viewModel == viewModel)
            return;
        replaceOwned(page, m_viewModel, viewModel);
        if (m_subscribe)
            m_subscribe();
    }

    // Makes a view model for `page` when none was set, then subscribes the handlers
    // to its streams, keeping the subscriptions in `bag` (the page's). Binding again
    // replaces the handlers.
    template <typename Page, typename OnContent, typename OnError>
    ViewModel *bind(Page *page, rx::DisposeBag &bag, OnContent onContent, OnError onError) {
        QPointer<Page> self(page);
        m_subscribe = [this, self, &bag, onContent, onError] {
            m_subscriptions.dispose();
            if (!self || !m_viewModel)
                return;
            rx::Disposable content =
                m_viewModel->updatedContentSignal().subscribe([self, onContent](const QVariant &v) {
                    if (self)
                        std::invoke(onContent, self.data(), v);
                });
            rx::Disposable error = m_viewModel->errorSignal().subscribe([self, onError](const rx::Error &e) {
                if (self)
                    std::invoke(onError, self.data(), e);
            });
            m_subscriptions = rx::Disposable([content, error] {
                content.dispose();
                error.dispose();
            });
            bag << m_subscriptions;
        };
        if (!m_viewModel)
            replaceOwned<ViewModel>(page, m_viewModel, new ViewModel);
        m_subscribe();
        return m_viewModel.data();
    }

private:
    QPointer<ViewModel> m_viewModel;
    std::function<void()> m_subscribe;
    rx::Disposable m_subscriptions;
};
