#pragma once

#include "platform/ui/ViewController.h"

// A page that so far shows only its title on the page background: what the shake tab
// opens of the features still to come (classifieds, person search, settings).
class JQXTitledPage : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXTitledPage(const QString &title, QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
};
