#pragma once

#include "community/JQXCommunityInfoModel.h"
#include "community/JQXHomeFeelAttentionModel.h"
#include "core/ui/kit/ViewModelBinding.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "posts/JQXCommunityDetailViewModel.h"
#include "posts/JQXPostPages.h"
#include "posts/JQXPraiseView.h"

#include <QPointer>
#include <QStringList>

#include <functional>

#include "core/ui/views/JQXPostShare.h"

// A post's detail ("详情"): the post as the table's header (author, text, pictures one
// under the other, place, the action bar, who praised it and "全部评论" with the
// post's reply count), its replies ten at a time below, and a bar for writing a reply
// at the bottom. From here one forwards or shares the post, gives it peaches, praises
// it or a reply, answers the post or a replier, and deletes a reply.
class JQXCommunityDetailsViewController : public JQXPostsPage,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public PraiseViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPraiseViewTag = 111;
    static constexpr int kDimViewTag = 666666;
    static inline const QString kReplyPlaceholder = QStringLiteral("请输入评论内容");
    // The praise made here, for the opening list: the new count and the list's row.
    using PraiseClick = std::function<void(const QString &num, const ui::IndexPath &path)>;

    // Full-size and small picture addresses, the community, the post.
    JQXCommunityDetailsViewController(const QStringList &imageArray, const QStringList &thumArray,
                                      const JQXHomeFeelAttentionModel &attentionModel,
                                      const JQXCommunityInfoModel &cellModel, QObject *parent = nullptr);
    ~JQXCommunityDetailsViewController() override;

    const QStringList &imageArray() const { return m_imageArray; }
    const QStringList &thumArray() const { return m_thumArray; }
    const JQXHomeFeelAttentionModel &attentionModel() const { return m_attentionModel; }
    const JQXCommunityInfoModel &cellModel() const { return m_cellModel; }

    // "1": the light bar; anything else the bar with a white title.
    QString navColor() const { return m_navColor; }
    void setNavColor(const QString &color) { m_navColor = color; }
    ui::IndexPath InfoIndexPath() const { return m_infoIndexPath; }
    void setInfoIndexPath(const ui::IndexPath &path) { m_infoIndexPath = path; }
    JQXCommunityDetailViewModel *viewModel() const { return m_viewModel.get(); }
    void setViewModel(JQXCommunityDetailViewModel *viewModel) { m_viewModel.set(this, viewModel); }
    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    QString source_type() const { return m_sourceType; }
    void setSource_type(const QString &type) { m_sourceType = type; }
    const PraiseClick &praiseClick() const { return m_praiseClick; }
    void setPraiseClick(PraiseClick block) { m_praiseClick = std::move(block); }

    // Whom the next reply answers: "0" the post, else a user id.
    QString touid() const { return m_touid; }
    ui::TableView *tableView() const { return m_tableView; }
    ui::TextField *field() const { return m_field; }
    JQXPraiseView *praiseView() const { return m_praiseView; }
    ui::Label *countLabel() const { return m_countLabel; }
    ui::Label *labeltext() const { return m_labeltext; }
    ui::View *scrollView() const { return m_scrollView; }
    JQXPostShare *share() const { return m_share; }

    // The action bar's taps (tag 111): 2000 share, 2001 peaches, 2002 praise, 2003 reply.
    void sendpraiseBtnWithView(JQXPraiseView *view, int index) override;
    void sendComment();
    // Answers the post again.
    void replay();
    // Answers the replier of `reply`.
    void clickReplaySender(const JQXCommentModel &reply);
    void deleteComment(const QString &replyId);
    void previewThePic(int index);

    // Table.
    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    bool canEditRow(ui::TableView *, const ui::IndexPath &) override { return true; }
    void commitDelete(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    bool lightBar() const override { return m_navColor == JQXPostPages::kLightBar; }
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createTableView();
    void createUserInfoView();
    void loadPraisernickname();
    void createPostContent(const QString &nikenames);
    void loadCommentList();
    void registerNotification();
    void layoutHeader();
    void updateCount();

    void contentUpdated(const QVariant &tag);
    void requestFailed(const rx::Error &error);
    void commented();
    void praised();
    void praiseUnsettled();
    void showPraise(const JQXPraiseModel &answer);
    rx::Observable<QJsonValue> askPraisers() const;
    void replyPraised();
    void replyDeleted();

    void startShare();
    void flowerDetail();
    void answer(const QString &uid, const QString &nickname);
    bool checkLogin();
    void showDim();
    void removeDim();
    void endEditing();
    void tip(const QString &text);
    QColor authorColor(const char *otherwise) const;

    QStringList m_imageArray;
    QStringList m_thumArray;
    JQXHomeFeelAttentionModel m_attentionModel;
    JQXCommunityInfoModel m_cellModel;
    QString m_navColor;
    ui::IndexPath m_infoIndexPath;
    QString m_type;
    QString m_sourceType;
    PraiseClick m_praiseClick;
    QString m_touid = QStringLiteral("0");
    QString m_replayName;
    // The post's replies in all, which "全部评论" shows.
    int m_repliesTotal = 0;

    QPointer<ui::TableView> m_tableView;
    QPointer<ui::View> m_inputBar;
    QPointer<ui::TextField> m_field;
    QPointer<QObject> m_fieldEdit; // its line edit, which the filter knows also while it is torn down
    QPointer<ui::View> m_scrollView;
    QPointer<ui::View> m_userInfoView;
    QPointer<ui::Label> m_contentLabel;
    QList<QPointer<ui::ImageView>> m_pictures;
    QPointer<ui::View> m_locationView;
    QPointer<JQXPraiseView> m_praiseView;
    QPointer<ui::View> m_praisersRow;
    QPointer<ui::Label> m_labeltext;
    QPointer<ui::Label> m_countLabel;
    QPointer<ui::View> m_line;
    QPointer<ui::View> m_dimView;
    QPointer<JQXPostShare> m_share;

    ViewModelBinding<JQXCommunityDetailViewModel> m_viewModel;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
