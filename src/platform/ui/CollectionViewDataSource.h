#pragma once

#include "platform/ui/IndexPath.h"

class QWidget;

namespace ui {

class CollectionView;
class CollectionViewCell;

// What a grid shows. The grid does not own its data source.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSections(CollectionView *) { return 1; }
    virtual int numberOfItems(CollectionView *collectionView, int section) = 0;
    // Usually collectionView->dequeueReusableCell(identifier, indexPath), configured.
    virtual CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) = 0;
    // Section views, owned by the grid; a new one each time the grid asks.
    virtual QWidget *viewForHeader(CollectionView *, int) { return nullptr; }
    virtual QWidget *viewForFooter(CollectionView *, int) { return nullptr; }
};

} // namespace ui
