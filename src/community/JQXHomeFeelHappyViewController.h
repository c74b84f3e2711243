#pragma once

#include "platform/ui/ViewController.h"

// The root page of the "rez" tab: followed and recommended communities.
class JQXHomeFeelHappyViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXHomeFeelHappyViewController(QObject *parent = nullptr);
    ~JQXHomeFeelHappyViewController() override;

protected:
    void viewDidLoad() override;
};
