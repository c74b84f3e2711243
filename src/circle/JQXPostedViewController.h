#pragma once

#include "posts/JQXSendPostViewController.h"

// "人脉圈说说": a post to the friend circle. The posts' composer with the circle's
// request ("friends/publishtopic"): the place is looked up and shown, never sent.
class JQXPostedViewController : public JQXSendPostViewController {
    Q_OBJECT
public:
    explicit JQXPostedViewController(QObject *parent = nullptr);
    ~JQXPostedViewController() override;

protected:
    bool lightBar() const override { return false; }
    void viewWillAppear(bool animated) override;
    void sendPost() override;
    ui::ViewController *makeRulesPage() override;
};
