#pragma once

#include "platform/ui/ViewController.h"

// The second page of the "家乡味" tab: the fixed notice that no fresh-produce shop
// delivers nearby. It asks nothing of the location or the server.
class JQXHTFreshViewController : public ui::ViewController {
    Q_OBJECT
public:
    static inline const QString kNotice = QStringLiteral("附近无云朵狸果蔬派送店");

    explicit JQXHTFreshViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;

private:
    void setImage();
};
