#pragma once

#include "community/JQXCityModel.h"
#include "community/JQXCommunityInfoModel.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "posts/JQXOwnPosts.h"
#include "posts/JQXPostPages.h"

#include <QPointer>

#include <optional>

class JQXHomeFeelViewModel;

// "转发": copies a post into another community with a comment of at most 30
// characters. The regions of the communities it may go to are listed on the left, the
// chosen region's communities on the right; one community is marked and "确定" sends.
// Both requests go straight to the HTTP client (no forced logout). A forward whose
// answer is lost is looked for among the writer's own posts: found, it counts as done;
// not there, it failed; when that cannot be read either, the page stays with the
// network tip, and "确定" again first looks once more.
class JQXCommunityDetailViewController : public JQXPostsPage,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPlaceholder = QStringLiteral("说点什么……");
    static constexpr int kCommentLimit = 30;
    static constexpr qint64 kCloseDelayMs = 2000;
    static constexpr qint64 kTargetsTimeoutMs = 10000;

    explicit JQXCommunityDetailViewController(QObject *parent = nullptr);
    ~JQXCommunityDetailViewController() override;

    const JQXCommunityInfoModel &sourcemodel() const { return m_sourcemodel; }
    void setSourcemodel(const JQXCommunityInfoModel &post) { m_sourcemodel = post; }
    // Kept for the openers; the page asks nothing of it.
    JQXHomeFeelViewModel *viewModel() const;
    void setViewModel(JQXHomeFeelViewModel *viewModel);

    const QList<JQXCityModel> &citycommunity() const { return m_citycommunity; }
    // The communities of the region on show.
    QList<JQXCityCommuntyModel> dataSource() const;
    // The marked community, the one the post goes to.
    const std::optional<JQXCityCommuntyModel> &target() const { return m_target; }
    ui::TableView *cityTableView() const { return m_cityTableView; }
    ui::TableView *communityTableView() const { return m_communityTableView; }
    ui::TextView *contentTextView() const { return m_contentTextView; }

    // "确定".
    void rightButtonClick();
    void chooseRegion(int row);
    // The choose button of a community's row.
    void chooseCommunity(const JQXCityCommuntyModel &community);

    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void createCommentArea();
    void loadTargets();
    void targetsAnswered(const QJsonValue &answer);
    void setSending(bool sending);
    void sendForward(const QVariantMap &forward);
    void sent(const QString &tipText);
    void unsettled();
    QString topicId() const;

    JQXCommunityInfoModel m_sourcemodel;
    QPointer<JQXHomeFeelViewModel> m_viewModel;
    QList<JQXCityModel> m_citycommunity;
    int m_region = 0;
    std::optional<JQXCityCommuntyModel> m_target;
    bool m_sending = false;

    QPointer<ui::View> m_commentArea;
    QPointer<ui::TextView> m_contentTextView;
    QPointer<ui::TableView> m_cityTableView;
    QPointer<ui::TableView> m_communityTableView;
    JQXCommunitService m_service;
    own_posts::LostPost m_forward; // after the service it reads through
    rx::DisposeBag m_bag;          // last: requests end first
};
