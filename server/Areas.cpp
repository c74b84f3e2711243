// The one list of the service's areas. Adding an area: its folder under areas/, its
// function declared and listed here (see docs/ARCHITECTURE.md, "The stand-in service").
#include "server/Area.h"
#include "server/Routes.h"

namespace server {

Area regionsArea();
Area accountArea();
Area appArea();
Area userDataArea();
Area walletArea();
Area shakeArea();
Area communityArea();
Area circleArea();
Area messagingArea();
Area friendsArea();
Area shopArea();
Area groupBuyArea();
Area classifiedsArea();
Area mediaArea();
Area paymentsArea();
Area partnersArea();

const std::vector<Area> &areas() {
    // Tables refer only upwards: regions before the accounts that live in them, the
    // accounts before everything kept per account.
    static const std::vector<Area> list = {
        regionsArea(),     accountArea(), appArea(),       userDataArea(), walletArea(), shakeArea(),
        communityArea(),   circleArea(),  messagingArea(), friendsArea(),  shopArea(),   groupBuyArea(),
        classifiedsArea(), mediaArea(),   paymentsArea(),  partnersArea(),
    };
    return list;
}

void addAreaRoutes(RouteTable &routes) {
    for (const Area &area : areas()) {
        if (area.addRoutes)
            area.addRoutes(routes);
    }
}

void beforeCall(ServerState &state) {
    for (const Area &area : areas()) {
        if (area.beforeCall)
            area.beforeCall(state);
    }
}

void storeChanged(ServerState &state) {
    for (const Area &area : areas()) {
        if (area.storeChanged)
            area.storeChanged(state);
    }
}

std::optional<qint64> sessionUser(ServerState &state, const QString &token) {
    static const auto keeper = [] {
        for (const Area &area : areas()) {
            if (area.userForToken)
                return area.userForToken;
        }
        return decltype(Area::userForToken)(nullptr);
    }();
    return keeper ? keeper(state, token) : std::nullopt;
}

namespace {

template <class Hook> void take(Hook &into, Hook offered) {
    if (!into)
        into = offered;
}

} // namespace

const TestHooks &testHooks() {
    static const TestHooks hooks = [] {
        TestHooks all;
        for (const Area &area : areas()) {
            const TestHooks &h = area.forTesting;
            take(all.issueToken, h.issueToken);
            take(all.trustDevice, h.trustDevice);
            take(all.finishIdentityReview, h.finishIdentityReview);
            take(all.partnerCode, h.partnerCode);
        }
        return all;
    }();
    return hooks;
}

} // namespace server
