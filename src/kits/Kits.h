#pragma once

#include <memory>

namespace kits {

class IMService;
class ECommerceKit;
class PushKit;
class AdsKit;
class MapKit;
class LocationKit;
class SearchKit;
class NaviKit;
class SpeechKit;
class ShareKit;
class AlipayKit;
class WeChatPayKit;

class FakeIMService;
class FakeECommerceKit;
class FakePushKit;
class FakeAdsKit;
class FakeMapKit;
class FakeLocationKit;
class FakeSearchKit;
class FakeNaviKit;
class FakeSpeechKit;
class FakeShareKit;
class FakeAlipayKit;
class FakeWeChatPayKit;

// The test doubles that useFakes() installed; valid until the next swap or reset.
struct FakeKits {
    FakeIMService *im = nullptr;
    FakeECommerceKit *ecommerce = nullptr;
    FakePushKit *push = nullptr;
    FakeAdsKit *ads = nullptr;
    FakeMapKit *map = nullptr;
    FakeLocationKit *location = nullptr;
    FakeSearchKit *search = nullptr;
    FakeNaviKit *navi = nullptr;
    FakeSpeechKit *speech = nullptr;
    FakeShareKit *share = nullptr;
    FakeAlipayKit *alipay = nullptr;
    FakeWeChatPayKit *weChatPay = nullptr;
};

// Which implementation of each vendor kit the program talks to: the local ones unless
// something (a test) installed others. A kit is made on first use. Main thread only;
// callers ask again each time rather than keeping a kit across a swap.
class Kits {
public:
    static Kits &instance();
    ~Kits();

    IMService &im();
    ECommerceKit &ecommerce();
    PushKit &push();
    AdsKit &ads();
    MapKit &map();
    LocationKit &location();
    SearchKit &search();
    NaviKit &navi();
    SpeechKit &speech();
    ShareKit &share();
    AlipayKit &alipay();
    WeChatPayKit &weChatPay();

    void setIm(std::unique_ptr<IMService> kit);
    void setECommerce(std::unique_ptr<ECommerceKit> kit);
    void setPush(std::unique_ptr<PushKit> kit);
    void setAds(std::unique_ptr<AdsKit> kit);
    void setMap(std::unique_ptr<MapKit> kit);
    void setLocation(std::unique_ptr<LocationKit> kit);
    void setSearch(std::unique_ptr<SearchKit> kit);
    void setNavi(std::unique_ptr<NaviKit> kit);
    void setSpeech(std::unique_ptr<SpeechKit> kit);
    void setShare(std::unique_ptr<ShareKit> kit);
    void setAlipay(std::unique_ptr<AlipayKit> kit);
    void setWeChatPay(std::unique_ptr<WeChatPayKit> kit);

    // Installs a fresh test double of every kit.
    FakeKits useFakes();
    // Drops every kit; the local ones come back on first use.
    void reset();

private:
    Kits();
    struct Slots;
    std::unique_ptr<Slots> m_slots;
};

} // namespace kits
