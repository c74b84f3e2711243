#pragma once

#include <QHashFunctions>

#include <compare>

namespace ui {

// A place in a sectioned list: the row (or grid item) within a section.
struct IndexPath {
    int section = 0;
    int row = 0;

    constexpr IndexPath() = default;
    constexpr IndexPath(int sectionIndex, int rowIndex) : section(sectionIndex), row(rowIndex) {}

    // The row-first spelling page code is used to: IndexPath::forRow(3, 0).
    static constexpr IndexPath forRow(int rowIndex, int sectionIndex) { return IndexPath(sectionIndex, rowIndex); }
    static constexpr IndexPath forItem(int itemIndex, int sectionIndex) { return IndexPath(sectionIndex, itemIndex); }
    constexpr int item() const { return row; }

    friend constexpr bool operator==(const IndexPath &, const IndexPath &) = default;
    friend constexpr auto operator<=>(const IndexPath &, const IndexPath &) = default;
};

inline size_t qHash(const IndexPath &path, size_t seed = 0) noexcept {
    return qHashMulti(seed, path.section, path.row);
}

} // namespace ui
