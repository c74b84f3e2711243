/*
 * Keeps one shared toolbar switch, created on the first call.
 */
#include "app/KeyboardManager.h"

KeyboardManager &KeyboardManager::sharedManager() {
    static KeyboardManager manager;
    return manager;
}
