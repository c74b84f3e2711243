#pragma once

#include "community/JQXCommunityInfoCell.h"
#include "community/JQXCommunityInfoViewModel.h"
#include "community/JQXHomeFeelAttentionModel.h"
#include "community/JQXPostListActions.h"
#include "core/ui/kit/ViewModelBinding.h"
#include "core/ui/views/JQXShareBottomView.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

class JQXPostShare;
namespace ui {
class AlertController;
}

// What the friend circle and a personal space share: the post list paged ten at a
// time through the community view model, its rows, and everything a row offers (the
// detail, pictures, share, peaches, praise, fold, credit and the "more" sheets with
// the managers' calls). Answers find their post by id in the list shown now: a post
// that left the list meanwhile changes nothing.
class JQXTimelineViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public JQXCommunityInfoCellDelegate,
                                  public ShareBottomViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static inline const QString kNoPostsTip = QStringLiteral("暂无帖子");
    static inline const QString kPraisedTip = QStringLiteral("您已点过赞");
    static inline const QString kForwardEssenceTip = QStringLiteral("转发帖子不可加精");
    using ManagerCall = post_list_actions::ManagerCall;

    ~JQXTimelineViewController() override;

    JQXCommunityInfoViewModel *viewModel() const { return m_viewModel.get(); }
    void setViewModel(JQXCommunityInfoViewModel *viewModel) { m_viewModel.set(this, viewModel); }
    ui::TableView *tableView() const { return m_tableView; }

    // Page 1 again (the pull-down header), or the next page (the pull-up footer).
    void refreshHttp();
    void nextPage();

    // Row actions, by the cell's tool tag (1001 share, 1002 peaches, 1003 praise,
    // 1004 detail) and more tag (1001 manager, 1002 own post, 1003 another's).
    void toolTapped(int tag, const ui::IndexPath &path, const JQXCommunityInfoModel &post);
    void moreTapped(int tag, const JQXCommunityInfoModel &post);
    void openTapped(const JQXCommunityInfoModel &post);
    void creditTapped();
    void showPictures(int index, const JQXCommunityInfoModel &post);
    void gotoCommunityDetailsController(const ui::IndexPath &path);
    // The post's share sheet, from its share button.
    void shareListedPost(const JQXCommunityInfoModel &post);
    void setImageArrayAndThumArray(const QList<JQXPicModel> &pics);
    const QStringList &imageArray() const { return m_imageArray; }
    const QStringList &thumArray() const { return m_thumArray; }

    // The sheets: report (another's post), delete (one's own), manager.
    ui::AlertController *setupNoMgrSheetAction();
    ui::AlertController *setupSelfsheetAction();
    ui::AlertController *setupSheetAction();
    // The managers' calls for the post of the last "more" tap.
    void mgrDeletcommuntiy();
    void mgrTotopcommuntiy();
    void mgrAddlabelcommuntiy();
    const JQXCommunityInfoModel &cellModel() const { return m_cellModel; }
    void setCellModel(const JQXCommunityInfoModel &post) { m_cellModel = post; }

    void startShare();
    void dismissBG();
    JQXShareBottomView *bottomView() const;
    const QString &shareUrl() const { return m_shareUrl; }
    // The sheet nothing opens: add the author as a friend, peaches, report.
    JQXShareBottomView *reportInfo();
    void personSheetChose(int index);
    // The delete question nothing asks: "删除帖子", then "确认删除帖子？".
    ui::AlertController *deleteInvitation(const JQXCommunityInfoModel &post);
    void showLoginView();
    void tip(const QString &text);

    void gotoPersonarea(const JQXCommunityInfoModel &post) override;
    // The person sheet's choice (the share sheet answers its own).
    void sendShareBtnWithView(JQXShareBottomView *view, int index) override;

    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    explicit JQXTimelineViewController(QObject *parent = nullptr);

    // Asks for page 1 of the page's list.
    virtual void loadList() = 0;
    // The peaches page's bar: "2" (dark) from the circle, "1" (light) from a space.
    virtual QString flowerNavColor() const = 0;
    // The detail page's bar; empty leaves its own.
    virtual QString detailNavColor() const { return {}; }
    // Whether an author's avatar opens the person page.
    virtual bool opensAuthors() const { return true; }
    virtual qreal extraRowHeight() const { return 0; }
    // Tags other than the lists' and the actions' ("JQXPersonal").
    virtual void otherAnswer(const QString &) {}
    // After a failure's tip.
    virtual void afterFailure(const rx::Error &) {}

    // Builds the table into the page's view and binds the view model.
    void setupTimeline();
    void addFriend(const QString &accountId);
    QWidget *topView();
    static QString token();

private:
    void contentChanged(const QVariant &value);
    void requestFailed(const rx::Error &error);
    void report(const QString &aid);
    void deletePost(const QString &aid);
    ui::AlertController *postSheet(const QString &title, void (JQXTimelineViewController::*action)(const QString &));
    void managerCall(ManagerCall call);
    void managerAnswered(ManagerCall call, const QString &aid, const QJsonValue &answer);
    void reloadPost(const QString &aid);
    void configure(JQXCommunityInfoCell *cell, const ui::IndexPath &path);

    QList<JQXPicModel> m_imageArrayAndThumArray;
    QStringList m_imageArray;
    QStringList m_thumArray;
    JQXHomeFeelAttentionModel m_attentModel;
    JQXCommunityInfoModel m_cellModel;
    JQXCommunityInfoModel m_sourceModle;
    QString m_shareUrl;
    QPointer<JQXShareBottomView> m_personSheet;
    JQXPostShare *m_share = nullptr;

protected:
    ViewModelBinding<JQXCommunityInfoViewModel> m_viewModel;
    QPointer<ui::TableView> m_tableView;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
