/*
 * Answers each layout question that a delegate does not override with the grid-wide value from the
 * grid's layout(), whichever section or item is asked about. The value is read afresh on every
 * call and nothing is cached here, so the collectionView passed in must not be null.
 */
#include "platform/ui/CollectionViewDelegate.h"

#include "platform/ui/CollectionView.h"

namespace ui {

QSizeF CollectionViewDelegate::sizeForItem(CollectionView *collectionView, const IndexPath &) {
    return collectionView->layout().itemSize;
}

QMarginsF CollectionViewDelegate::insetForSection(CollectionView *collectionView, int) {
    return collectionView->layout().sectionInset;
}

qreal CollectionViewDelegate::minimumLineSpacing(CollectionView *collectionView, int) {
    return collectionView->layout().minimumLineSpacing;
}

qreal CollectionViewDelegate::minimumInteritemSpacing(CollectionView *collectionView, int) {
    return collectionView->layout().minimumInteritemSpacing;
}

QSizeF CollectionViewDelegate::referenceSizeForHeader(CollectionView *collectionView, int) {
    return collectionView->layout().headerReferenceSize;
}

QSizeF CollectionViewDelegate::referenceSizeForFooter(CollectionView *collectionView, int) {
    return collectionView->layout().footerReferenceSize;
}

} // namespace ui
