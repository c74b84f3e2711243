/*
 * Keeps one slot per vendor kit and hands out whatever implementation the slot holds. An empty
 * slot is filled with the local kit on the first request, while a setter or useFakes() puts
 * another there beforehand or in its place. The slots own the kits, so replacing one or calling
 * reset() destroys the old kit and leaves earlier references and pointers to it dangling. reset()
 * is also run when the Qt application object ends.
 */
#include "kits/Kits.h"

#include "kits/ads/AdsKit.h"
#include "kits/ecommerce/FakeECommerceKit.h"
#include "kits/ecommerce/LocalECommerceKit.h"
#include "kits/im/FakeIMService.h"
#include "kits/im/LocalIMService.h"
#include "kits/map/FakeLocationKit.h"
#include "kits/map/FakeNaviKit.h"
#include "kits/map/LocalLocationKit.h"
#include "kits/map/LocalNaviKit.h"
#include "kits/map/MapKit.h"
#include "kits/map/SearchKit.h"
#include "kits/pay/AlipayKit.h"
#include "kits/pay/WeChatPayKit.h"
#include "kits/push/FakePushKit.h"
#include "kits/push/LocalPushKit.h"
#include "kits/share/FakeShareKit.h"
#include "kits/share/LocalShareKit.h"
#include "kits/speech/FakeSpeechKit.h"
#include "kits/speech/LocalSpeechKit.h"

#include <QCoreApplication>

namespace kits {

namespace kitslot {
// One kit: made locally on first use unless one was installed.
template <typename Interface, typename Local> struct Slot {
    std::unique_ptr<Interface> kit;

    // Later calls return the same object until the slot changes. The check takes no lock, in line
    // with the main-thread rule.
    Interface &get() {
        if (!kit)
            kit = std::make_unique<Local>();
        return *kit;
    }
    template <typename Fake> Fake *installFake() {
        auto fake = std::make_unique<Fake>();
        // The typed pointer is taken before the move, which leaves fake empty. The slot is the
        // owner; the caller just gets to look.
        Fake *raw = fake.get();
        kit = std::move(fake);
        return raw;
    }
};
} // namespace kitslot

// Defined here so that the header can do with forward declarations of the kits. Members end in
// reverse order: weChatPay first, im last.
struct Kits::Slots {
    kitslot::Slot<IMService, LocalIMService> im;
    kitslot::Slot<ECommerceKit, LocalECommerceKit> ecommerce;
    kitslot::Slot<PushKit, LocalPushKit> push;
    kitslot::Slot<AdsKit, LocalAdsKit> ads;
    kitslot::Slot<MapKit, LocalMapKit> map;
    kitslot::Slot<LocationKit, LocalLocationKit> location;
    kitslot::Slot<SearchKit, LocalSearchKit> search;
    kitslot::Slot<NaviKit, LocalNaviKit> navi;
    kitslot::Slot<SpeechKit, LocalSpeechKit> speech;
    kitslot::Slot<ShareKit, LocalShareKit> share;
    kitslot::Slot<AlipayKit, LocalAlipayKit> alipay;
    kitslot::Slot<WeChatPayKit, LocalWeChatPayKit> weChatPay;
};

Kits &Kits::instance() {
    static Kits kits;
    // The kits hold databases, sockets and timers of Qt's, which must end while the
    // application object still runs; the registry, a static, ends after it.
    static const bool releasedWithApplication = [] {
        // The initialiser of a function static runs once, so the routine is registered once
        // however often instance() is called.
        qAddPostRoutine([] { Kits::instance().reset(); });
        return true;
    }();
    Q_UNUSED(releasedWithApplication);
    return kits;
}

Kits::Kits() : m_slots(std::make_unique<Slots>()) {}
// Defaulted here, where Slots is complete; in the header the unique_ptr would have no complete
// type to delete.
Kits::~Kits() = default;

IMService &Kits::im() {
    return m_slots->im.get();
}
ECommerceKit &Kits::ecommerce() {
    return m_slots->ecommerce.get();
}
PushKit &Kits::push() {
    return m_slots->push.get();
}
AdsKit &Kits::ads() {
    return m_slots->ads.get();
}
MapKit &Kits::map() {
    return m_slots->map.get();
}
LocationKit &Kits::location() {
    return m_slots->location.get();
}
SearchKit &Kits::search() {
    return m_slots->search.get();
}
NaviKit &Kits::navi() {
    return m_slots->navi.get();
}
SpeechKit &Kits::speech() {
    return m_slots->speech.get();
}
ShareKit &Kits::share() {
    return m_slots->share.get();
}
AlipayKit &Kits::alipay() {
    return m_slots->alipay.get();
}
WeChatPayKit &Kits::weChatPay() {
    return m_slots->weChatPay.get();
}

// Takes ownership and destroys the kit held before, as the other setters do. Passing null empties
// the slot, so the next im() makes a local kit again.
void Kits::setIm(std::unique_ptr<IMService> kit) {
    m_slots->im.kit = std::move(kit);
}
void Kits::setECommerce(std::unique_ptr<ECommerceKit> kit) {
    m_slots->ecommerce.kit = std::move(kit);
}
void Kits::setPush(std::unique_ptr<PushKit> kit) {
    m_slots->push.kit = std::move(kit);
}
void Kits::setAds(std::unique_ptr<AdsKit> kit) {
    m_slots->ads.kit = std::move(kit);
}
void Kits::setMap(std::unique_ptr<MapKit> kit) {
    m_slots->map.kit = std::move(kit);
}
void Kits::setLocation(std::unique_ptr<LocationKit> kit) {
    m_slots->location.kit = std::move(kit);
}
void Kits::setSearch(std::unique_ptr<SearchKit> kit) {
    m_slots->search.kit = std::move(kit);
}
void Kits::setNavi(std::unique_ptr<NaviKit> kit) {
    m_slots->navi.kit = std::move(kit);
}
void Kits::setSpeech(std::unique_ptr<SpeechKit> kit) {
    m_slots->speech.kit = std::move(kit);
}
void Kits::setShare(std::unique_ptr<ShareKit> kit) {
    m_slots->share.kit = std::move(kit);
}
void Kits::setAlipay(std::unique_ptr<AlipayKit> kit) {
    m_slots->alipay.kit = std::move(kit);
}
void Kits::setWeChatPay(std::unique_ptr<WeChatPayKit> kit) {
    m_slots->weChatPay.kit = std::move(kit);
}

// Replaces every slot, whether or not its kit was ever made, and creates no local kit on the way.
// The returned pointers own nothing.
FakeKits Kits::useFakes() {
    FakeKits f;
    f.im = m_slots->im.installFake<FakeIMService>();
    f.ecommerce = m_slots->ecommerce.installFake<FakeECommerceKit>();
    f.push = m_slots->push.installFake<FakePushKit>();
    f.ads = m_slots->ads.installFake<FakeAdsKit>();
    f.map = m_slots->map.installFake<FakeMapKit>();
    f.location = m_slots->location.installFake<FakeLocationKit>();
    f.search = m_slots->search.installFake<FakeSearchKit>();
    f.navi = m_slots->navi.installFake<FakeNaviKit>();
    f.speech = m_slots->speech.installFake<FakeSpeechKit>();
    f.share = m_slots->share.installFake<FakeShareKit>();
    f.alipay = m_slots->alipay.installFake<FakeAlipayKit>();
    f.weChatPay = m_slots->weChatPay.installFake<FakeWeChatPayKit>();
    return f;
}

void Kits::reset() {
    // The new empty slots are in place before the old ones are destroyed. No kit is made here;
    // each comes back when its getter is next called.
    m_slots = std::make_unique<Slots>();
}

} // namespace kits
