#pragma once

#include "core/ui/pages/JQXMyInfoHTML5ViewController.h"

// How the shake game is played ("玩法介绍"): the page "html/wan.html" of the program's
// own files; without it the page shows only its title.
class JQXIntrolViewController : public JQXMyInfoHTML5ViewController {
    Q_OBJECT
public:
    explicit JQXIntrolViewController(QObject *parent = nullptr);

    // The address of the bundled page, empty when the program lacks it.
    static QString pageUrl();
};
