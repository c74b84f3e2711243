/*
 * Registers factories for the pages the "me" feature lends out, so other code can open one by its
 * key without including its controller.
 */
#include "me/MePages.h"

#include "core/nav/Pages.h"
#include "me/JQXRPViewController.h"
#include "me/JQXSettingViewController.h"
#include "me/JQXUserAgreementViewController.h"

void MePages::install() {
    nav::addPage(pages::UserAgreement, [] { return new JQXUserAgreementViewController; });
    nav::addPage(pages::PeachRules, [] { return new JQXRPViewController; });
    nav::addPage(pages::Settings, [](const pages::SettingsArgs &args) {
        auto *settings = new JQXSettingViewController;
        // From::Shake becomes "1"; any other origin becomes "2".
        settings->setType(args.from == pages::SettingsArgs::From::Shake ? QStringLiteral("1") : QStringLiteral("2"));
        return settings;
    });
}
