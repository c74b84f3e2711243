/*
 * Declares a detail page that is its own request delegate, table source and table delegate,
 * together with its row cell. The caller sets the account id and the two flags, then the page
 * loads itself through m_calls; answers come back through getDataAndUrl or getDataError and end up
 * in the lists the table reads.
 */
#pragma once

#include "core/net/APIRequset.h"
#include "core/ui/pages/JQXIMRootViewController.h"
#include "friends/JQXPersonCalls.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <QStringList>

#include <memory>

// A row of the person search detail: the title at the left, a rule along the bottom.
class JQXSearchPresonInfoCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit JQXSearchPresonInfoCell(const QString &reuseIdentifier = QStringLiteral("JQXSearchPresonInfoCell"),
                                     QWidget *parent = nullptr);
    ui::Label *titleLabel() const { return m_titleLabel; }
    // The value at the right (rows 1 to 4), made on first use.
    ui::Label *valueLabel();

protected:
    void layoutSubviews() override;

private:
    QPointer<ui::Label> m_titleLabel;
    // Null until valueLabel() is first called, so layoutSubviews checks it before placing it.
    QPointer<ui::Label> m_valueLabel;
    QPointer<ui::View> m_rule;
};

// "详细资料": another person's record in five rows, the space row with the pictures of
// their posts, and the chat, add or delete actions.
class JQXSearchPersonInfoViewController : public JQXIMRootViewController,
                                          public APIRequestDelegate,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit JQXSearchPersonInfoViewController(QObject *parent = nullptr);
    ~JQXSearchPersonInfoViewController() override;

    void setAccountId(const QString &accountId) { m_accountId = accountId; }
    QString accountId() const { return m_accountId; }
    // Read when the footer is built and again on a tap; setting it does not redraw a footer
    // already shown.
    void setIsfriend(bool isFriend) { m_isfriend = isFriend; }
    void setIsMe(bool isMe) { m_isMe = isMe; }

    QStringList titleArray() const { return m_titleArray; }
    QStringList dataArray() const { return m_dataArray; }
    QStringList pics() const { return m_pics; }
    QString uid() const { return m_uid; }
    ui::TableView *tableView() const { return m_tableView; }
    // Compared with the url of an answer to recognise the record.
    QString userInfoUrl() const { return JQXPersonCalls::userInfoUrl(); }

    void getDataAndUrl(const QJsonValue &data, const QString &url) override;
    void getDataError() override;

    void buttonClick();
    void deleteButtonClick();
    void rightButtonClick();
    void gotoPersonalCommunity();

    int numberOfRows(ui::TableView *, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void createTableView();
    void addFootView();

    QString m_accountId;
    bool m_isfriend = false;
    bool m_isMe = false;
    // Titles and values run in parallel, one entry per row. Entry 0 of the values is the picture's
    // address, which is drawn as an image.
    QStringList m_titleArray;
    QStringList m_dataArray;
    QStringList m_pics;
    // Copied from the record answer and handed on to the personal space page.
    QString m_uid, m_imageUrl, m_nickName;
    QPointer<ui::TableView> m_tableView;
    // Given this page as its delegate, so its answers arrive at the two overrides above.
    JQXPersonCalls m_calls{this};
};
