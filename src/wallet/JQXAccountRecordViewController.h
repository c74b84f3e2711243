#pragma once

#include "core/ui/pages/JQXBaseViewController.h"

// A bare records page with its title alone; nothing opens it.
class JQXAccountRecordViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("提现记录");

    explicit JQXAccountRecordViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
