#pragma once

#include "core/net/APIRequset.h"
#include "friends/JQXFriendsPages.h"
#include "friends/JQXPersonCalls.h"
#include "friends/JQXPersonFormat.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace ui {
class Button;
class Label;
class View;
} // namespace ui

// Another person's profile, "个人资料": read from two calls on every appearance, shown
// once both have answered, with the friend actions of the entry kind.
class JQXPersonMaterialViewController : public ui::ViewController, public APIRequestDelegate {
    Q_OBJECT
public:
    // What the page asks of the messaging contacts; the messaging work may replace
    // the parts the kit lacks. An empty error text is success.
    struct Contacts {
        std::function<void(const QString &personId, std::function<void(QString error)>)> remove;
        std::function<void(const QString &personId, std::function<void(QString error)>)> blackList;
        std::function<QString(const QString &personId)> cachedDisplayName;
        std::function<void(const QString &personId, const QString &text, std::function<void(QString error)>)>
            changeNickname;
        std::function<void(const QString &personId, ui::NavigationController *)> openConversation;
    };
    static Contacts &contacts();

    explicit JQXPersonMaterialViewController(QObject *parent = nullptr);
    ~JQXPersonMaterialViewController() override;

    QString accountId() const { return m_accountId; }
    void setAccountId(const QString &accountId) { m_accountId = accountId; }
    bool isfriend() const { return m_isfriend; }
    void setIsfriend(bool isFriend) { m_isfriend = isFriend; }
    // "1" community pages, "2" friend circle or contacts, "3" contact search, "4" a
    // conversation's avatar.
    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }

    QString userInfoUrl() const { return JQXPersonCalls::userInfoUrl(); }
    QString picturesUrl() const { return JQXPersonCalls::picturesUrl(); }
    QString aid() const { return m_aid; }
    QString area() const { return m_area; }
    QString uid() const { return m_uid; }
    QString markName() const { return m_markName; }
    QStringList pics() const { return m_pics; }

    void getDataAndUrl(const QJsonValue &data, const QString &url) override;
    void getDataError() override;

    void buttonTapped(person_format::Action action);
    void markChage();
    void gotoArea();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void failed(const QString &message);
    void getPersonMark();
    void setupHeaderView();
    void setupMarkView();
    void setupLocationArea();
    void setupNokownbtn();
    void addPerson();
    void tip(const QString &text);

    QString m_accountId;
    bool m_isfriend = false;
    QString m_type;

    QString m_imageUrl, m_nickName, m_aid, m_area, m_uid, m_rpText;
    QStringList m_pics;
    QString m_friendsNum, m_postsNum, m_peachNum;
    QString m_markName;

    QPointer<ui::View> m_sections; // everything built from the answers
    qreal m_bottom = 0;
    JQXPersonCalls m_calls{this};
    JQXDarkBar m_darkBar;
};
