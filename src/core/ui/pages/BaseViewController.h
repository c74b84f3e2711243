#pragma once

#include "platform/ui/ViewController.h"

// The plain page settings under every page with a bar of its own: a white view.
class BaseViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit BaseViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
