#pragma once

#include "core/ui/pages/JQXIMRootViewController.h"
#include "kits/im/IMKit.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <QPointer>

#include <memory>

// "设置" of a one-to-one chat: do-not-disturb for the partner's messages and clearing
// the chat history kept here. Both live in the messaging kit; the page keeps nothing.
class JQXChatInfoViewController : public JQXIMRootViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    Q_OBJECT
public:
    JQXChatInfoViewController(const kits::IMPerson &contact, const std::shared_ptr<kits::IMKit> &kit,
                              QObject *parent = nullptr);
    ~JQXChatInfoViewController() override;

    kits::IMPerson contact() const { return m_contact; }
    ui::TableView *tableView() const { return m_tableView; }
    ui::Switch *pushSwitch() const { return m_push; }

    bool getMessagePushEnable() const;
    void setMessagePushEnable(bool enabled);
    // The action sheet's answer: 0 "确定" clears, anything else keeps the history.
    void actionSheetClickedButtonAtIndex(int index);

    int numberOfRows(ui::TableView *, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    kits::IMPerson m_contact;
    std::weak_ptr<kits::IMKit> m_kit;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::Switch> m_push;
};
