#pragma once

#include "platform/ui/ViewController.h"

// The root page of the "zod" tab: the shake game.
class JQXCityGroupViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXCityGroupViewController(QObject *parent = nullptr);
    ~JQXCityGroupViewController() override;

protected:
    void viewDidLoad() override;
};
