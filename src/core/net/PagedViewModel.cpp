/*
 * Runs one page request at a time for a list and drops answers that no longer count. Each start
 * takes a new ticket and hands it to subscribePage(), whose answer comes back through acceptPage()
 * or pageFailed(); a ticket equal to m_settledTicket is finished. When acceptPage() returns true
 * the rows are stored first, then pageStored() announces them.
 */
#include "core/net/PagedViewModel.h"

#include <algorithm>

PagedViewModelBase::PagedViewModelBase(int pageSize, QObject *parent)
    : BaseViewModel(parent), m_pageSize(std::max(1, pageSize)) {}

int PagedViewModelBase::pageNO() const {
    return isPageLoading() ? m_requestedPage : std::max(1, m_loadedPage);
}

bool PagedViewModelBase::isPageLoading() const {
    // A view model's dispose() ends the request without an answer.
    return m_settledTicket != m_ticket && !m_pageRequest.isDisposed();
}

void PagedViewModelBase::refresh() {
    start(1);
}

bool PagedViewModelBase::loadMore() {
    if (isNoMoreData() || isPageLoading())
        return false;
    start(m_loadedPage + 1);
    return true;
}

void PagedViewModelBase::resetPages() {
    m_pageRequest.dispose();
    // Taking a new ticket and settling it at once makes a late answer fail the ticket check and
    // leaves nothing loading.
    m_settledTicket = ++m_ticket;
    m_loadedPage = 0;
    m_requestedPage = 1;
    setIsNoMoreData(false);
    setLoading(false);
    clearRows();
}

void PagedViewModelBase::start(int page) {
    m_pageRequest.dispose();
    const quint64 ticket = ++m_ticket;
    m_requestedPage = page;
    setLoading(true);
    rx::Disposable request = subscribePage(page, ticket);
    // A page answered at once, by a stream that does not complete, ends here.
    if (m_settledTicket == ticket)
        request.dispose();
    m_pageRequest = request;
    addDisposeSignal(request);
}

bool PagedViewModelBase::acceptPage(quint64 ticket, int page, qsizetype rows) {
    if (ticket != m_ticket || m_settledTicket == ticket)
        return false;
    m_settledTicket = ticket;
    m_pageRequest.dispose(); // one answer per page
    setLoading(false);
    // An empty later page is not counted: with page 2 loaded and page 3 empty, m_loadedPage stays
    // 2, while an empty page 1 still counts as loaded.
    if (rows > 0 || page == 1)
        m_loadedPage = page;
    setIsNoMoreData(endsData(page, rows));
    return true;
}

void PagedViewModelBase::pageStored() {
    ++m_pagesArrived;
    updatedContentSignal().onNext(pageTag());
}

void PagedViewModelBase::pageFailed(quint64 ticket, const rx::Error &error) {
    if (ticket != m_ticket || m_settledTicket == ticket)
        return;
    m_settledTicket = ticket;
    setLoading(false);
    errorSignal().onNext(error);
}
