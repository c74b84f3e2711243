#pragma once

#include "core/ui/pages/JQXBaseViewController.h"

// "版本检测": the program's icon and version.
class JQXAboutViewController : public JQXBaseViewController {
    Q_OBJECT
public:
    explicit JQXAboutViewController(QObject *parent = nullptr);
    // "V" and the build's short version, no blank between.
    static QString versionText();

protected:
    void viewDidLoad() override;
};
