#pragma once

#include "platform/ui/Control.h"

#include <functional>
#include <initializer_list>

// One block per control for the events given; attaching again replaces the block for
// every event added this way.
class UIControlBlockSupport {
public:
    static void addblock(ui::Control *control, std::function<void()> block,
                         std::initializer_list<ui::Control::Event> events = {ui::Control::Event::TouchUpInside});
};
