#pragma once

#include "core/net/BaseViewModel.h"
#include "shop/data/JQXHomeTownService.h"

// One article's detail. Every answer that comes as an object is kept and announced
// (nil on updatedContentSignal), a refusal too: the page judges its code. An answer of
// another shape changes nothing and reaches neither stream; it is told on
// unreadableAnswerSignal, so the page's wait still ends.
class JQXTasteDetailViewModel : public BaseViewModel {
    Q_OBJECT
public:
    explicit JQXTasteDetailViewModel(QObject *parent = nullptr) : BaseViewModel(parent) {}
    explicit JQXTasteDetailViewModel(const QString &productId, QObject *parent = nullptr)
        : BaseViewModel(parent), m_productID(productId) {}

    // Each call is a request of its own.
    void requestCommodityDetail(const QVariantMap &params);

    QString productID() const { return m_productID; }
    void setProductID(const QString &productId) { m_productID = productId; }
    const JQXTasteDetailModel &dataModel() const { return m_dataModel; }
    void setDataModel(const JQXTasteDetailModel &model) { m_dataModel = model; }
    JQXHomeTownService &service() { return m_service; }
    const rx::Subject<QVariant> &unreadableAnswerSignal() const { return m_unreadableAnswer; }

private:
    QString m_productID;
    JQXHomeTownService m_service;
    JQXTasteDetailModel m_dataModel;
    rx::Subject<QVariant> m_unreadableAnswer;
};
