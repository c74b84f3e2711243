/*
 * Registers a factory for each page under its key, so a page is built when navigation asks for it
 * and not at install time.
 */
#include "classifieds/ClassifiedsPages.h"

#include "classifieds/JQXRentHouseViewController.h"
#include "classifieds/JQXSecondhandViewController.h"
#include "classifieds/JQXSeekWorkViewController.h"
#include "core/nav/Pages.h"

void ClassifiedsPages::install() {
    nav::addPage(pages::SeekWork, [] { return new JQXSeekWorkViewController; });
    nav::addPage(pages::Secondhand, [] { return new JQXSecondhandViewController; });
    nav::addPage(pages::RentHouse, [] { return new JQXRentHouseViewController; });
}
