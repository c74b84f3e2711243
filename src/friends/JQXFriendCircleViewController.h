#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

namespace ui {
class SegmentedControl;
}

// The root page of the "diz" tab: the messaging home page. Until the friends work
// builds it whole, it shows the conversations, the contacts and the tribes, one at a
// time, and "添加老乡" opens the contact search.
class JQXFriendCircleViewController : public ui::ViewController {
    Q_OBJECT
public:
    enum Page { Conversations = 0, Contacts = 1, Tribes = 2 };

    explicit JQXFriendCircleViewController(QObject *parent = nullptr);
    ~JQXFriendCircleViewController() override;

    void showPage(int page);
    int currentPage() const { return m_current; }
    ui::ViewController *pageAt(int page) const;
    void addFellow();

protected:
    void viewDidLoad() override;
    QList<ui::ViewController *> childViewControllersOnScreen() const override;
    void layoutChildViews() override;

private:
    QList<QPointer<ui::ViewController>> m_pages;
    QPointer<ui::SegmentedControl> m_segments;
    int m_current = -1;
};
