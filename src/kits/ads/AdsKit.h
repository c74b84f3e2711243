#pragma once

namespace kits {

// The advertising service: one global start; the shake reward page's interstitial
// advert joins it later.
class AdsKit {
public:
    virtual ~AdsKit() = default;
    virtual void globalInit() = 0;
    virtual bool isInitialized() const = 0;
};

class LocalAdsKit : public AdsKit {
public:
    void globalInit() override;
    bool isInitialized() const override { return m_initialized; }

private:
    bool m_initialized = false;
};

class FakeAdsKit : public AdsKit {
public:
    void globalInit() override { ++initCalls; }
    bool isInitialized() const override { return initCalls > 0; }
    int initCalls = 0;
};

} // namespace kits
