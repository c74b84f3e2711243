#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "posts/JQXFlowerDetailViewModel.h"
#include "posts/JQXPostPages.h"

#include <QPointer>

// The peach gifts a user received ("收桃记录") or sent ("送桃记录"), or those made to
// one post, ten at a time: pull down for the newest, pull up for more. With none, a
// line says so and the list can still be pulled down.
class JQXFlowerDetailViewcontroller : public JQXPostsPage,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kSent = 1;
    static constexpr int kReceived = 2;

    explicit JQXFlowerDetailViewcontroller(QObject *parent = nullptr);
    ~JQXFlowerDetailViewcontroller() override;

    JQXFlowerDetailViewModel *viewModel() const { return m_viewModel.get(); }
    void setViewModel(JQXFlowerDetailViewModel *viewModel) { m_viewModel.set(this, viewModel); }
    // True: the gifts to the post `topicId`; false: the user `uid`'s.
    bool isLoad() const { return m_isLoad; }
    void setIsLoad(bool isLoad) { m_isLoad = isLoad; }
    // 1 the gifts sent, anything else those received.
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    QString uid() const { return m_uid; }
    void setUid(const QString &uid) { m_uid = uid; }
    QString topicId() const { return m_topicId; }
    void setTopicId(const QString &topicId) { m_topicId = topicId; }

    ui::TableView *tableView() const { return m_tableView; }
    ui::Label *emptyLabel() const { return m_emptyLabel; }

    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void createTableView();
    void setupNavgationBar();
    void loadUserFlowerDetailList();
    void loadFlowerDetailList();
    void contentUpdated(const QVariant &);
    void requestFailed(const rx::Error &error);

    bool m_isLoad = false;
    int m_type = kReceived;
    QString m_uid;
    QString m_topicId;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::Label> m_emptyLabel;
    ViewModelBinding<JQXFlowerDetailViewModel> m_viewModel;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
