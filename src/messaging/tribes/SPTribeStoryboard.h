#pragma once

#include <QString>

namespace ui {
class ViewController;
}

// The tribe pages, made by their identifiers (their class names) as the layout file
// "Tribe" makes them; the initial page is the tribe list.
class SPTribeStoryboard {
public:
    static ui::ViewController *instantiate(const QString &identifier);
    static ui::ViewController *instantiateInitial();
};
