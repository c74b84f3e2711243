#pragma once

#include "platform/ui/ViewController.h"

// The user search page; the friend-circle work builds it.
class JQXSearchViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXSearchViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
