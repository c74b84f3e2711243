#pragma once

#include "circle/JQXTimelineViewController.h"

#include "core/ui/kit/BarLook.h"
#include "platform/ui/View.h"

// "空间": a user's posts under a header with the avatar, nickname, masked account and
// the three counts the opener passed. Opened from the user search ("mark" "1": no
// header, no figures request), from one's own profile and from a person's page.
class JQXPersonalCommunityViewController : public JQXTimelineViewController {
    Q_OBJECT
public:
    explicit JQXPersonalCommunityViewController(QObject *parent = nullptr);
    ~JQXPersonalCommunityViewController() override;

    QString uid() const { return m_uid; }
    void setUid(const QString &uid) { m_uid = uid; }
    void setAccountId(const QString &accountId) { m_accountId = accountId; }
    void setNickName(const QString &nickName) { m_nickName = nickName; }
    void setImageUrl(const QString &imageUrl) { m_imageUrl = imageUrl; }
    void setFriendCount(const QString &count) { m_friendCount = count; }
    void setTopicCount(const QString &count) { m_topicCount = count; }
    void setPeachCount(const QString &count) { m_peachCount = count; }
    QString navColor() const { return m_navColor; }
    void setNavColor(const QString &navColor) { m_navColor = navColor; }
    QString mark() const { return m_mark; }
    void setMark(const QString &mark) { m_mark = mark; }
    void setType(const QString &type) { m_type = type; }
    ui::View *heardView() const { return m_heardView; }

    // "账号： " follows with this: the 4th to 7th characters, where there are any, as "****".
    static QString maskedAccount(const QString &accountId);
    // "人脉  12" with the word in "#586b95" and the count in "#353535".
    static QString countHtml(const QString &word, const QString &count);

    void loadCommunitInfoList();
    void requestPersonalCommunityInfo();
    // The received-peach records of this user ("收桃").
    void goFlowerdetailVc();
    // Handlers nothing calls.
    void addFriend();
    void gotoIntroduce();
    void intoGetFlowerlist();
    void intoSendFlowerlist();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void loadList() override { loadCommunitInfoList(); }
    QString flowerNavColor() const override { return QStringLiteral("1"); }
    QString detailNavColor() const override { return QStringLiteral("1"); }
    bool opensAuthors() const override { return false; }
    qreal extraRowHeight() const override { return 2; }
    void otherAnswer(const QString &tag) override;

private:
    void creatHeardView();
    void setupNavgationBar();
    void setLeftNavButtonItem();
    void pushFlowerRecords(int type);

    QString m_uid;
    QString m_accountId;
    QString m_nickName;
    QString m_imageUrl;
    QString m_friendCount;
    QString m_topicCount;
    QString m_peachCount;
    QString m_navColor;
    QString m_mark;
    bool m_hasAppeared = false;
    QString m_type;
    QPointer<ui::View> m_heardView;
    JQXBarLook m_barLook;
};
