#include "platform/foundation/Logging.h"

Q_LOGGING_CATEGORY(lcNet, "yd.net")
Q_LOGGING_CATEGORY(lcUi, "yd.ui")
Q_LOGGING_CATEGORY(lcStore, "yd.store")
Q_LOGGING_CATEGORY(lcKits, "yd.kits")
