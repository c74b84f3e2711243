#pragma once

#include "app/JQXWebViewController.h"

// "人品值": the character-value page of the community host.
class JQXRPViewController : public JQXWebViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("人品值");
    explicit JQXRPViewController(QObject *parent = nullptr);
};
