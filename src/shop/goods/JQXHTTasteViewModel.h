#pragma once

#include "core/net/PagedViewModel.h"
#include "shop/data/JQXHomeTownService.h"

// The goods grid's pages of ten articles. The service answers only full pages until the
// goods run out, so a short page is not yet the end: only an empty page after the first
// one is.
class JQXHTTasteViewModel : public PagedViewModel<JQXHomeTownGoodsModel> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit JQXHTTasteViewModel(QObject *parent = nullptr) : PagedViewModel(kPageSize, parent) {}

    const QList<JQXHomeTownGoodsModel> &goodsArray() const { return dataArray(); }

protected:
    rx::Observable<QList<JQXHomeTownGoodsModel>> pageStream(int pageNumber, int pageSize) override;
    bool endsData(int page, qsizetype rows) const override { return rows == 0 && page >= 2; }

private:
    JQXHomeTownService m_service;
};
