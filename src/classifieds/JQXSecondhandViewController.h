#pragma once

#include "shake/JQXTitledPage.h"

// Second-hand goods of the chosen city, page 2 of the shake tab.
class JQXSecondhandViewController : public JQXTitledPage {
    Q_OBJECT
public:
    explicit JQXSecondhandViewController(QObject *parent = nullptr) : JQXTitledPage(QStringLiteral("淘二手"), parent) {}
};
