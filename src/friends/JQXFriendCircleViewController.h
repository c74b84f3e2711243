#pragma once

#include "platform/ui/ViewController.h"

// The root page of the "diz" tab: the messaging home page.
class JQXFriendCircleViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXFriendCircleViewController(QObject *parent = nullptr);
    ~JQXFriendCircleViewController() override;

protected:
    void viewDidLoad() override;
};
