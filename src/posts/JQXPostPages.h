#pragma once

#include "core/ui/kit/BarLook.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/ViewController.h"

#include <QString>

// The bar look the post pages keep in their "navColor".
struct JQXPostPages {
    static inline const QString kLightBar = QStringLiteral("1");
};

// A page of the posts pushed on a navigation controller: the bar shows, in the page's
// look while the page is on show, and the tab bar hides.
class JQXPostsPage : public ui::ViewController {
    Q_OBJECT
public:
    ~JQXPostsPage() override;

protected:
    explicit JQXPostsPage(const QString &title, QObject *parent = nullptr);
    // Light unless the page says otherwise.
    virtual bool lightBar() const { return true; }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Pops the page after `ms`, when it is still the one on show then.
    void popLater(qint64 ms);

private:
    JQXBarLook m_barLook;
    platform::ScopedTimer m_popTimer;
};
