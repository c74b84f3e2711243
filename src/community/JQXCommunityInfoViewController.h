#pragma once

#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "community/JQXHomeFeelAttentionModel.h"
#include "community/JQXPostListActions.h"
#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/views/JQXSearchBar.h"
#include "core/ui/views/JQXShareBottomView.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include "core/ui/views/HMPopMenu.h"
#include "platform/rx/Observable.h"
#include <QPointer>
#include <QStringList>

namespace ui {
class AlertController;
class Button;
class ImageView;
class Label;
} // namespace ui

// One community's page: its picture, name and counts, its posts page by page, and
// the ways from a post to its detail, pictures, author, sharing and the "more"
// actions (report, delete one's own, and a manager's top, delete and essence).
class JQXCommunityInfoViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public JQXCommunityInfoCellDelegate,
                                       public ShareBottomViewDelegate {
    Q_OBJECT
public:
    // Sheets by tag.
    enum SheetTag { kPostShareSheet = 1, kPersonSheet = 2, kInviteSheet = 3 };
    static constexpr int kPageSize = 10;
    static inline const QString kNoPostsTip = QStringLiteral("暂无帖子");
    static inline const QString kInviteText = QStringLiteral("rez，家乡味，亲友团，同城抢蟠桃！");

    explicit JQXCommunityInfoViewController(QObject *parent = nullptr);
    ~JQXCommunityInfoViewController() override;

    void setViewModel(JQXCommunityInfoViewModel *viewModel);
    JQXCommunityInfoViewModel *viewModel() const;
    const JQXHomeFeelAttentionModel &attentModel() const { return m_attentModel; }
    void setAttentModel(const JQXHomeFeelAttentionModel &model) { m_attentModel = model; }
    bool isAttention() const { return m_isAttention; }
    void setIsAttention(bool attention) { m_isAttention = attention; }

    ui::TableView *tableView() const { return m_tableView; }
    ui::Button *postedButton() const { return m_postedButton; }
    JQXShareBottomView *bottomView() const { return m_bottomView; }
    JQXShareBottomView *shareView() const { return m_shareView; }
    HMPopMenu *popView() const { return m_popView; }
    const QString &shareUrl() const { return m_shareUrl; }
    // The invitation link: the main host's register page with the user's id.
    static QString invitationLink();

    // Paging: page 1 from the top, or the next page after the last post shown.
    void refreshHttp();
    void nextPage();
    void communityIntroduce();
    void pushNextVC();
    void postedBtnClick();
    void rightButtonClick();
    void inviteFriend();
    void friendButtonClick();
    void startShare();
    void reportInfo();
    void dismissBG();
    void showLoginView();
    void gotoCommunityDetailsController(const ui::IndexPath &path);
    // The post's share sheet, from its share button.
    void shareListedPost(const JQXCommunityInfoModel &post);
    void setImageArrayAndThumArray(const QList<JQXPicModel> &pics);
    const QStringList &imageArray() const { return m_imageArray; }
    const QStringList &thumArray() const { return m_thumArray; }

    // The "more" sheets and the manager calls, for the row of that post.
    void setupSheetAction(const JQXCommunityInfoModel &post);
    void setupNoMgrSheetAction(const JQXCommunityInfoModel &post);
    void setupSelfsheetAction(const JQXCommunityInfoModel &post);
    void mgrDeletcommuntiy(const JQXCommunityInfoModel &post);
    void mgrTotopcommuntiy(const JQXCommunityInfoModel &post);
    void mgrAddlabelcommuntiy(const JQXCommunityInfoModel &post);

    // A row's pictures, tools and "more" button.
    void showPictures(int index, const JQXCommunityInfoModel &post);
    void toolTapped(int tag, const ui::IndexPath &path, const JQXCommunityInfoModel &post);
    void moreTapped(int tag, const JQXCommunityInfoModel &post);

    void gotoPersonarea(const JQXCommunityInfoModel &post) override;
    void sendShareBtnWithView(JQXShareBottomView *view, int index) override;

    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    using ManagerCall = post_list_actions::ManagerCall;

    void setupNavigationBar();
    void setupHeader();
    void setupTable();
    void loadCommunitInfoList();
    void contentChanged(const QVariant &value);
    void showCounts();
    void showError(const rx::Error &error);
    void configure(JQXCommunityInfoCell *cell, const ui::IndexPath &path);
    void reloadPost(const QString &aid);
    void report(const JQXCommunityInfoModel &post);
    // An action sheet with "取消", and "举报" when asked.
    ui::AlertController *moreSheet(const JQXCommunityInfoModel &post, bool withReport);
    void managerCall(ManagerCall call, const JQXCommunityInfoModel &post);
    void managerAnswered(ManagerCall call, const QString &aid, const QJsonValue &answer);
    void presentSheet(const QStringList &titles, const QStringList &images, int tag);
    void sharePost(int index);
    void shareInvitation(int index);
    void personAction(int index);
    void addFriend(const JQXCommunityInfoModel &post);
    void shareTo(const QString &channel, const QString &text, bool withImage);
    bool qqReady();
    void tip(const QString &text);
    QWidget *topView();
    QWidget *creatPopContentView();

    ViewModelBinding<JQXCommunityInfoViewModel> m_viewModel;
    JQXHomeFeelAttentionModel m_attentModel;
    bool m_isAttention = false;
    // A page's first showing always loads: a browser closed on another page earlier
    // must not leave this list empty.
    bool m_hasAppeared = false;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::View> m_heardView;
    QPointer<ui::Label> m_countLabel;
    qreal m_countsBottom = 0;
    QPointer<JQXSearchBar> m_searchbar;
    QPointer<ui::Button> m_postedButton;
    QList<JQXPicModel> m_imageArrayAndThumArray;
    QStringList m_imageArray;
    QStringList m_thumArray;
    JQXCommunityInfoModel m_cellModel;
    JQXCommunityInfoModel m_sourceModle;
    QString m_shareUrl;
    QPointer<JQXShareBottomView> m_bottomView;
    QPointer<JQXShareBottomView> m_shareView;
    QPointer<HMPopMenu> m_popView;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
