#pragma once

#include <QStringList>
namespace ui {
class NavigationController;
class ViewController;
}

// Where other features reach the friend circle's pages: the "diz" tab's "人脉圈"
// page and a person's space from the person page.
struct JQXCirclePages {
    static void install();
    static ui::ViewController *circle();
    // From account id, user id, friend, peach and post counts, nickname, picture and
    // entry kind (the person page's order).
    static ui::ViewController *personalSpace(const QStringList &values);
    // The circle's pages show under its dark bar.
    static void darkenBar(ui::NavigationController *navigation);
};
