/*
 * Checks how a page gets its view model, hears it and lets it go. EchoPage binds its content and
 * error handlers in load() and stores what they receive, while EchoViewModel can start a request
 * that stays open until the test answers. The tests cover a view model made on demand, one
 * exchanged after binding, and one still waiting when the page is deleted.
 */
#include "core/ui/kit/ViewModelBinding.h"
#include "core/net/BaseViewModel.h"
#include "platform/ui/ViewController.h"

#include "AppTest.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

class EchoViewModel : public BaseViewModel {
public:
    using BaseViewModel::BaseViewModel;
    // The base ends the requests when it goes, after `cancelled` is gone; end them first.
    ~EchoViewModel() override { dispose(); }
    // A request that answers when the test says so.
    void ask() {
        request<int, EchoViewModel>(
            rx::Observable<int>::create([this](const rx::SubscriberPtr<int> &s) {
                pending = s;
                return rx::Disposable([this] { ++cancelled; });
            }),
            this, [](EchoViewModel *self, const int &value) { self->updatedContentSignal().onNext(value); });
    }
    // Kept so that the test can answer the request later, from outside the view model.
    rx::SubscriberPtr<int> pending;
    int cancelled = 0;
};

class EchoPage : public ui::ViewController {
public:
    void load() {
        m_viewModel.bind(this, m_bag, &EchoPage::contentUpdated,
                         [](EchoPage *self, const rx::Error &error) { self->errors << error.code; });
    }
    void contentUpdated(const QVariant &value) { contents << value.toInt(); }

    QList<int> contents;
    QList<int> errors;
    ViewModelBinding<EchoViewModel> m_viewModel;
    // Members are destroyed in reverse order, so the bag goes before the binding declared above
    // it.
    rx::DisposeBag m_bag;
};

class ViewModelBindingTest : public test::AppTest {};

TEST_F(ViewModelBindingTest, MakesAViewModelWhenNoneWasGivenAndHearsBothStreams) {
    EchoPage page;
    page.load();
    ASSERT_TRUE(page.m_viewModel);
    // With the page as its Qt parent, the view model is deleted along with the page.
    EXPECT_EQ(page.m_viewModel->parent(), &page);
    page.m_viewModel->updatedContentSignal().onNext(7);
    page.m_viewModel->errorSignal().onNext({"net", 5, "down"});
    EXPECT_EQ(page.contents, QList<int>{7});
    EXPECT_EQ(page.errors, QList<int>{5});
}

TEST_F(ViewModelBindingTest, AViewModelGivenLaterReplacesTheOldOneAndIsHeardInstead) {
    EchoPage page;
    auto *first = new EchoViewModel;
    page.m_viewModel.set(&page, first);
    page.load();
    EXPECT_EQ(page.m_viewModel.get(), first);
    QPointer<EchoViewModel> old(first);
    auto *second = new EchoViewModel;
    // load() is not called again, so the binding itself has to move both handlers to the new view
    // model and delete the old one.
    page.m_viewModel.set(&page, second);
    EXPECT_TRUE(old.isNull());
    second->updatedContentSignal().onNext(2);
    EXPECT_EQ(page.contents, QList<int>{2});
    // A second subscription would deliver each value twice.
    EXPECT_EQ(second->updatedContentSignal().subscriberCount(), 1u);
}

TEST_F(ViewModelBindingTest, ClosingThePageCancelsWhatItsViewModelWaitsFor) {
    auto *page = new EchoPage;
    page->load();
    page->m_viewModel->ask();
    // The subscriber is copied out first, because the view model that holds it dies with the page.
    auto pending = page->m_viewModel->pending;
    ASSERT_TRUE(pending);
    QPointer<EchoViewModel> viewModel(page->m_viewModel.get());
    delete page;
    EXPECT_TRUE(viewModel.isNull());
    pending->onNext(1); // too late: nobody hears it
    EXPECT_TRUE(pending->isStopped());
}

} // namespace
