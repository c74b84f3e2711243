#pragma once

#include "shake/JQXTitledPage.h"

// The jobs of the chosen city, page 1 of the shake tab.
class JQXSeekWorkViewController : public JQXTitledPage {
    Q_OBJECT
public:
    explicit JQXSeekWorkViewController(QObject *parent = nullptr) : JQXTitledPage(QStringLiteral("找工作"), parent) {}
};
