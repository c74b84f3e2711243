#pragma once

namespace ui {
class NavigationController;
}

// The friend circle's pages other features open: the "diz" tab's "人脉圈" page, the
// circle search and a person's space.
struct CirclePages {
    static void install();
    // The circle's pages show under its dark bar.
    static void darkenBar(ui::NavigationController *navigation);
};
