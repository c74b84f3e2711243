#pragma once

#include "community/JQXCommunitService.h"
#include "core/net/PagedViewModel.h"

// Peach-gift records page by page: a user's ("flowers/flowerlist") or a post's
// ("flowers/getflowers"). The page names its list once and pages it through refresh()
// and loadMore(); a refused page keeps the records shown and reaches errorSignal as a
// Failure::refusal; a page that arrives announces nil.
class JQXFlowerDetailViewModel : public PagedViewModel<JQXFlowerDetailModel> {
    Q_OBJECT
public:
    explicit JQXFlowerDetailViewModel(QObject *parent = nullptr);
    ~JQXFlowerDetailViewModel() override;

    JQXCommunitService &service() { return m_service; }
    // {"uid", "type" (1 sent, else received), "pageSize", "pageNumber"}: no token.
    void requestUserFlowerDetailList(const QVariantMap &params);
    // {"token", "topicId", "pageSize", "pageNumber"}.
    void requestFlowerDetailList(const QVariantMap &params);

protected:
    rx::Observable<QList<JQXFlowerDetailModel>> pageStream(int pageNumber, int pageSize) override;

private:
    enum class Source { None, User, Post };
    void requestList(Source source, const QVariantMap &params);

    Source m_source = Source::None;
    QVariantMap m_listParams;
    JQXCommunitService m_service;
};
