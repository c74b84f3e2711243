#pragma once

#include "app/JQXWebViewController.h"

// The group-buy rules web page "玩法介绍": loads the address it is given when its view
// loads; a failed load offers to try again or to leave.
class JQXGroupPlayViewController : public JQXWebViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("玩法介绍");

    explicit JQXGroupPlayViewController(QObject *parent = nullptr) : JQXWebViewController(parent) {
        setTitleStr(kTitle);
    }

    QString urlString() const { return url(); }
    // Set before the page is pushed.
    void setUrlString(const QString &address) { setUrl(address); }
};
