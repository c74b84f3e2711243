#pragma once

#include <functional>

namespace ui {
class TextView;
}

// A length limit on a text box as the comment boxes keep it: once the box holds
// `limit` characters (UTF-16 units) an insertion is refused and `refused` runs (the
// page's alert); an insertion that would go past the limit keeps only what fits.
// Deleting always works.
struct JQXTextLimit {
    static void attach(ui::TextView *box, int limit, std::function<void()> refused);
};
