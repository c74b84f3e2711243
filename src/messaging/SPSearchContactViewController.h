#pragma once

#include "shake/JQXTitledPage.h"

// Finds a person by account to add as a fellow.
class SPSearchContactViewController : public JQXTitledPage {
    Q_OBJECT
public:
    explicit SPSearchContactViewController(QObject *parent = nullptr) : JQXTitledPage(QStringLiteral("添加老乡"), parent) {}
};
