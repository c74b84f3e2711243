#pragma once

#include "core/net/BaseViewModel.h"

#include <QList>
#include <QPointer>

// The paging of a list's view model. Pages are 1-based: page 1 replaces the rows,
// later pages append; an answer that arrives after a newer request of the list is
// dropped; a failure leaves the page where it was; a page shorter than the page size
// (or empty) is the end of the data and stops loadMore() until the next page 1.
// Each page that arrives is announced on updatedContentSignal (pageTag()), each
// failure on errorSignal; isLoading() holds while a page is on its way.
class PagedViewModelBase : public BaseViewModel {
    Q_OBJECT
public:
    static constexpr int kDefaultPageSize = 10;
    // The request parameter naming the page.
    static inline const QString kPageNumberKey = QStringLiteral("pageNumber");

    // The page on its way, else the last page that brought rows (1 before any).
    int pageNO() const;
    int pageSize() const { return m_pageSize; }
    bool isPageLoading() const;
    virtual qsizetype rowCount() const = 0;
    // How many pages have arrived so far: other answers of the view model (a detail,
    // a deletion) come on the same stream and change no row.
    quint64 pagesArrived() const { return m_pagesArrived; }

    // Pull-down: asks for page 1; a page still on its way is cancelled.
    void refresh();
    // Pull-up: asks for the page after the last one loaded. False, with nothing
    // sent, at the end of the data or while a page is on its way.
    bool loadMore();
    // Back to an empty list before page 1; what is on its way is cancelled.
    void resetPages();

protected:
    explicit PagedViewModelBase(int pageSize, QObject *parent);

    // What updatedContentSignal carries after a page arrived; nil unless overridden.
    virtual QVariant pageTag() const { return {}; }
    // Whether a page of `rows` rows ends the data: a short page unless overridden (a
    // list whose service always answers full pages may wait for an empty one).
    virtual bool endsData(int page, qsizetype rows) const {
        Q_UNUSED(page);
        return rows < m_pageSize;
    }

    // For PagedViewModel<Row>: subscribe to the page; the answer goes through
    // acceptPage() (false: drop it) and pageStored(), a failure to pageFailed().
    virtual rx::Disposable subscribePage(int page, quint64 ticket) = 0;
    virtual void clearRows() = 0;
    bool acceptPage(quint64 ticket, int page, qsizetype rows);
    void pageStored();
    void pageFailed(quint64 ticket, const rx::Error &error);

private:
    void start(int page);

    int m_pageSize;
    int m_loadedPage = 0;
    int m_requestedPage = 1;
    // Each request gets the next ticket; only the latest one's answer counts.
    quint64 m_ticket = 0;
    quint64 m_settledTicket = 0;
    quint64 m_pagesArrived = 0;
    rx::Disposable m_pageRequest;
};

// A paged view model over rows of `Row`. A derived view model names the stream of
// one page, usually its service's call mapped with mapping::list<Row>:
//
//     rx::Observable<QList<JQXTreasureModel>> pageStream(int pageNumber, int pageSize) override {
//         return m_service.serviceRequestBoxList({{"token", ...}, {"pageNumber", pageNumber},
//                                                 {"pageSize", QString::number(pageSize)}});
//     }
template <typename Row> class PagedViewModel : public PagedViewModelBase {
public:
    // The rows, in the order the service sent them, page after page.
    const QList<Row> &dataArray() const { return m_dataArray; }
    // For edits in place (a row removed after the service deleted it).
    QList<Row> &dataArray() { return m_dataArray; }
    qsizetype rowCount() const override { return m_dataArray.size(); }

protected:
    explicit PagedViewModel(int pageSize = kDefaultPageSize, QObject *parent = nullptr)
        : PagedViewModelBase(pageSize, parent) {}

    virtual rx::Observable<QList<Row>> pageStream(int pageNumber, int pageSize) = 0;

private:
    rx::Disposable subscribePage(int page, quint64 ticket) override {
        QPointer<PagedViewModel> self(this);
        return pageStream(page, pageSize())
            .subscribe(
                [self, page, ticket](const QList<Row> &rows) {
                    if (!self || !self->acceptPage(ticket, page, rows.size()))
                        return;
                    if (page == 1)
                        self->m_dataArray = rows;
                    else
                        self->m_dataArray.append(rows);
                    self->pageStored();
                },
                [self, ticket](const rx::Error &error) {
                    if (self)
                        self->pageFailed(ticket, error);
                });
    }
    void clearRows() override { m_dataArray.clear(); }

    QList<Row> m_dataArray;
};
