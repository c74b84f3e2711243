#pragma once

#include "platform/ui/IndexPath.h"

#include <QMarginsF>
#include <QSizeF>

namespace ui {

class CollectionView;
class CollectionViewCell;

// What a grid's items do, and the flow layout per section and item; every default
// is the grid layout's own setting.
class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;

    virtual QSizeF sizeForItem(CollectionView *collectionView, const IndexPath &indexPath);
    virtual QMarginsF insetForSection(CollectionView *collectionView, int section);
    virtual qreal minimumLineSpacing(CollectionView *collectionView, int section);
    virtual qreal minimumInteritemSpacing(CollectionView *collectionView, int section);
    virtual QSizeF referenceSizeForHeader(CollectionView *collectionView, int section);
    virtual QSizeF referenceSizeForFooter(CollectionView *collectionView, int section);

    virtual void willDisplayCell(CollectionView *, CollectionViewCell *, const IndexPath &) {}
    virtual void didEndDisplayingCell(CollectionView *, CollectionViewCell *, const IndexPath &) {}
    virtual void didSelectItem(CollectionView *, const IndexPath &) {}
    virtual void didDeselectItem(CollectionView *, const IndexPath &) {}
    virtual void scrollViewDidScroll(CollectionView *) {}
};

} // namespace ui
