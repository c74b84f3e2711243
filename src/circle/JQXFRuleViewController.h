#pragma once

#include "posts/JQXRuleViewController.h"

// The friend circle's "发帖规则": the service's rules page under the dark bar.
class JQXFRuleViewController : public JQXRuleViewController {
    Q_OBJECT
public:
    explicit JQXFRuleViewController(QObject *parent = nullptr);
    ~JQXFRuleViewController() override;

protected:
    bool lightBar() const override { return false; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};
