#pragma once

#include "kits/map/LocationKit.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>

namespace kits {

// One place a geocode search found for an address.
struct Geocode {
    QString formattedAddress;
    LocationCoordinate location;
};

struct GeocodeSearchResponse {
    QList<Geocode> geocodes; // best first; empty: the address is unknown
};

using GeocodeCompletion = std::function<void(const QString &address, const GeocodeSearchResponse &response)>;
using SearchRequestId = quint64;

// The search service of the map kit: addresses to places.
class SearchKit {
public:
    virtual ~SearchKit() = default;
    // Answers once, later, on the main thread, unless cancelled first.
    virtual SearchRequestId geocodeSearch(const QString &address, GeocodeCompletion completion) = 0;
    virtual void cancelSearch(SearchRequestId id) = 0;

protected:
    static SearchRequestId nextRequestId();
};

// The local search: the address table of the setting "map/geocodeAddresses",
// entries "address|latitude|longitude" separated by ";"; any other address has no
// result. Answers after the kits' latency.
class LocalSearchKit : public SearchKit {
public:
    ~LocalSearchKit() override;
    SearchRequestId geocodeSearch(const QString &address, GeocodeCompletion completion) override;
    void cancelSearch(SearchRequestId id) override;

    // The table's places for `address` (trimmed, compared whole).
    static GeocodeSearchResponse lookUp(const QString &address);

private:
    std::map<SearchRequestId, quint64> m_pending; // id -> clock timer
    platform::LifeToken m_life;
};

// The test double: records each search and answers it when the test says so.
class FakeSearchKit : public SearchKit {
public:
    SearchRequestId geocodeSearch(const QString &address, GeocodeCompletion completion) override;
    void cancelSearch(SearchRequestId id) override;

    // Answers search `index` (in the order asked) once, unless it was cancelled.
    void answer(int index, const GeocodeSearchResponse &response);
    void answerLast(const GeocodeSearchResponse &response) { answer(int(requests.size()) - 1, response); }

    struct Request {
        SearchRequestId id = 0;
        QString address;
        bool cancelled = false;
        GeocodeCompletion completion;
    };
    QList<Request> requests;
};

// What a page holds to search: the installed kit's searches, cancelled with it.
class SearchAPI {
public:
    SearchAPI() = default;
    ~SearchAPI();
    SearchAPI(const SearchAPI &) = delete;
    SearchAPI &operator=(const SearchAPI &) = delete;

    // The completion runs once on the main thread, never after the search object's end.
    void geocodeSearch(const QString &address, GeocodeCompletion completion);

private:
    QList<SearchRequestId> m_pending;
    platform::LifeToken m_life;
};

} // namespace kits
