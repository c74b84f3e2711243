#pragma once

#include "platform/ui/CollectionViewBase.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"

#include <type_traits>

namespace ui {

// A scrolling grid in sections with a flow layout, vertical or horizontal. As with the
// table, only the items on screen have cells, handed out again by dequeueReusableCell().
class CollectionView : public CollectionViewBase {
    Q_OBJECT
public:
    explicit CollectionView(QWidget *parent = nullptr);
    ~CollectionView() override;

    // The layout's settings (scroll direction included); call reloadData() after
    // changing them on a shown grid.
    CollectionViewFlowLayout &layout() { return m_layout; }

    void setDataSource(CollectionViewDataSource *dataSource);
    CollectionViewDataSource *dataSource() const { return m_dataSource; }
    void setDelegate(CollectionViewDelegate *delegate);
    CollectionViewDelegate *delegate() const { return m_delegate; }

    void registerCell(const QString &identifier, std::function<CollectionViewCell *()> factory);
    template <typename T> void registerClass(const QString &identifier) {
        registerCell(identifier, [identifier]() -> CollectionViewCell * {
            if constexpr (std::is_constructible_v<T, QString>)
                return new T(identifier);
            else
                return new T();
        });
    }
    // A pooled or newly made cell; a plain cell when nothing is registered.
    CollectionViewCell *dequeueReusableCell(const QString &identifier, const IndexPath &indexPath);

    void reloadData() override;
    void reloadItems(const QList<IndexPath> &paths);
    void insertItems(const QList<IndexPath> &paths);
    void deleteItems(const QList<IndexPath> &paths);
    void reloadSections(const QList<int> &sections);
    int numberOfSections();
    int numberOfItems(int section);

    CollectionViewCell *cellForItem(const IndexPath &path) const { return cellOnScreen(path); }
    QList<CollectionViewCell *> visibleCells() const { return cellsOnScreen(); }
    QList<IndexPath> indexPathsForVisibleItems() const { return pathsOnScreen(); }
    std::optional<IndexPath> indexPathForCell(const QWidget *cellOrChild) const { return livePathOf(cellOrChild); }
    std::optional<IndexPath> indexPathForItemAtPoint(const QPoint &point) const;
    // In content coordinates.
    QRectF rectForItem(const IndexPath &path);
    void scrollToItem(const IndexPath &path, ScrollPosition position = ScrollPosition::Top, bool animated = false);
    QWidget *headerViewForSection(int section) const { return shownSectionView(SectionViewKind::Header, section); }

    void selectItem(const IndexPath &path);
    void deselectItem(const IndexPath &path) { setPathSelected(path, false); }
    QList<IndexPath> indexPathsForSelectedItems() const { return selectedPaths(); }

protected:
    qreal contentLength() override;
    void layoutContent() override;
    CollectionViewCell *cellFromDataSource(const IndexPath &path) override;
    void willDisplay(CollectionViewCell *cell, const IndexPath &path) override;
    void didEndDisplaying(CollectionViewCell *cell, const IndexPath &path) override;
    void didSelect(const IndexPath &path) override;
    void didDeselect(const IndexPath &path) override;
    void didScroll() override;

private:
    void loadModel() override;
    void layoutSections(int fromSection);
    std::vector<QSizeF> itemSizes(int section, int count);
    CollectionViewFlowLayout::SectionMetrics metricsFor(int section);
    // Items whose lines meet [start, end) along the scroll axis, in order.
    QList<IndexPath> itemsIn(qreal start, qreal end) const;
    // The grid's extent across the scroll axis.
    qreal across() const { return isVertical() ? width() : height(); }
    void followScrollDirection();
    bool applyChange(const QList<IndexPath> &deleted, const QList<IndexPath> &inserted);
    bool validPath(const IndexPath &p) const {
        return p.section >= 0 && p.section < int(m_sections.size()) && p.row >= 0 &&
               p.row < int(m_sections[p.section].items.size());
    }

    CollectionViewFlowLayout m_layout;
    CollectionViewDataSource *m_dataSource = nullptr;
    CollectionViewDelegate *m_delegate = nullptr;
    std::vector<int> m_counts;
    std::vector<CollectionViewFlowLayout::Section> m_sections;
    qreal m_laidOutAcross = -1;
};

} // namespace ui
