#pragma once

#include "community/JQXCarouselModel.h"
#include "community/JQXHomeFeelViewModel.h"
#include "core/ui/kit/ViewModelBinding.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Observable.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include <QList>
#include <QPointer>

struct JQXHomeFeelAttentionModel;

// The first page of the "rez" tab: a carousel of the service's pictures, the
// communities the user follows (folded to two under "查看更多") and the day's ten
// most popular ones. From here the user follows and leaves communities and opens a
// community, the community list and a carousel picture.
class JQXHomeFeelingViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kCarouselIntervalMs = 3000;
    static constexpr int kFoldedRows = 2;
    static constexpr int kArrowTag = 22222;
    static constexpr int kFoldButtonTag = 11111;
    static inline const QString kFollowedTitle = QStringLiteral("我关注的故乡社区");
    static inline const QString kPopularTitle = QStringLiteral("今日十大人气社区");

    explicit JQXHomeFeelingViewController(QObject *parent = nullptr);
    ~JQXHomeFeelingViewController() override;

    // Takes the view model.
    void setViewModel(JQXHomeFeelViewModel *viewModel);
    JQXHomeFeelViewModel *viewModel() const;

    ui::TableView *tableView() const { return m_tableView; }
    const QList<JQXCarouselModel> &carousel() const { return m_carousel; }
    ui::ScrollView *scrollView() const { return m_scrollView; }
    ui::PageControl *pageControl() const { return m_pageControl; }
    bool isCarouselPlaying() const { return m_timer.isActive(); }
    // One for the whole program: an unfolded followed section stays unfolded.
    static bool attentionExpanded();
    static void setAttentionExpanded(bool expanded);

    void requestAttentionList();
    void requestRecommendList();
    void requestCarouselfigurepics();
    void refreshHttp();
    void nextPage();
    void attention();
    void gotoCarouselDetail(int index);
    void showLoginView();

    // Data source and delegate.
    int numberOfSections(ui::TableView *) override { return 2; }
    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForHeader(ui::TableView *tableView, int section) override;
    QWidget *viewForHeader(ui::TableView *tableView, int section) override;
    qreal heightForFooter(ui::TableView *tableView, int section) override;
    QWidget *viewForFooter(ui::TableView *tableView, int section) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void scrollViewDidScroll(ui::TableView *tableView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void createTableView();
    QWidget *getCarousel();
    void carouselScrolled();
    void addTimer();
    void removeTimer();
    void startPalyimage();
    void dragBegan();
    void dragEnded();
    void contentChanged(const QVariant &value);
    void showError(const rx::Error &error);
    void follow(const JQXHomeFeelAttentionModel &model);
    void leave(const JQXHomeFeelAttentionModel &model);
    void carouselAnswered(const QJsonValue &answer);
    QWidget *invitationFooter();
    QWidget *foldFooter();
    QWidget *moreCommunitiesFooter(bool empty);
    int followedCount() const;

    ViewModelBinding<JQXHomeFeelViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    QList<JQXCarouselModel> m_carousel;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::PageControl> m_pageControl;
    platform::ScopedTimer m_timer;
    bool m_dragPaused = false;
    bool m_refreshAfterFollow = false; // the lists read again after a follow or leave
    rx::Disposable m_carouselRequest;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
