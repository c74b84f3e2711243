#pragma once

#include "core/ui/kit/ViewModelBinding.h"
#include "platform/foundation/Clock.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "posts/JQXPostPages.h"
#include "posts/JQXSendFlowerViewModel.h"

#include <QPointer>

// "送桃": gives some of one's collected peaches to a post, with a message of at most 30
// characters. The service decides whether there are enough; after a gift it says so,
// tells the post's detail page the new count ("NOTIFICATION_SENDFLOWER", the count as
// object, the post's id as "topicId") and closes two seconds later.
class JQXSendFlowerViewController : public JQXPostsPage {
    Q_OBJECT
public:
    static inline const QString kNotification = QStringLiteral("NOTIFICATION_SENDFLOWER");
    static inline const QString kMessagePlaceholder = QStringLiteral("  说点什么（30字以内）");
    static constexpr int kMessageLimit = 30;
    static constexpr qint64 kCloseDelayMs = 2000;

    explicit JQXSendFlowerViewController(QObject *parent = nullptr);
    ~JQXSendFlowerViewController() override;

    JQXSendFlowerViewModel *viewModel() const { return m_viewModel.get(); }
    void setViewModel(JQXSendFlowerViewModel *viewModel) { m_viewModel.set(this, viewModel); }
    // "1": the light bar of the community pages.
    QString navColor() const { return m_navColor; }
    void setNavColor(const QString &color) { m_navColor = color; }
    QString topicid() const { return m_topicid; }
    void setTopicid(const QString &topicid) { m_topicid = topicid; }

    ui::TextField *sendFlowerField() const { return m_sendFlowerField; }
    ui::TextView *contentView() const { return m_contentView; }
    // "送桃".
    void rightButtonClick();

protected:
    void viewDidLoad() override;
    bool lightBar() const override { return m_navColor == JQXPostPages::kLightBar; }
    void viewDidLayoutSubviews() override;

private:
    void createUI();
    void endEditing();
    void contentUpdated(const QVariant &);
    void requestFailed(const rx::Error &);

    QString m_navColor;
    QString m_topicid;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<ui::TextField> m_sendFlowerField;
    QPointer<ui::TextView> m_contentView;
    QPointer<ui::Button> m_sendButton;
    ViewModelBinding<JQXSendFlowerViewModel> m_viewModel;
    rx::DisposeBag m_bag; // last: subscriptions end first
};
