#pragma once

#include "shake/JQXTitledPage.h"

// Houses to rent in the chosen city, page 3 of the shake tab.
class JQXRentHouseViewController : public JQXTitledPage {
    Q_OBJECT
public:
    explicit JQXRentHouseViewController(QObject *parent = nullptr) : JQXTitledPage(QStringLiteral("租房子"), parent) {}
};
