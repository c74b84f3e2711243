/*
 * Registers a factory for each of three pages, so they can be opened by key without knowing their
 * classes. Each factory creates a new page with its own new view model, so two openings share
 * neither.
 */
#include "treasure/TreasurePages.h"

#include "core/nav/Pages.h"
#include "treasure/JQXCollectViewController.h"
#include "treasure/JQXNewBoxInfoViewController.h"
#include "treasure/JQXTreasureBoxInfoViewModel.h"
#include "treasure/JQXTreasureListViewController.h"
#include "treasure/JQXTreasureViewModel.h"

void TreasurePages::install() {
    nav::addPage(pages::Collected, []() -> ui::ViewController * {
        auto *page = new JQXCollectViewController;
        page->setViewModel(new JQXCollectViewModel);
        return page;
    });
    nav::addPage(pages::TreasureList, []() -> ui::ViewController * {
        auto *list = new JQXTreasureListViewController;
        // Set before the page is returned, so viewDidLoad finds a model to bind.
        list->setViewModel(new JQXTreasureViewModel);
        return list;
    });
    nav::addPage(pages::NewBox, [](const QString &packetId) -> ui::ViewController * {
        auto *box = new JQXNewBoxInfoViewController;
        box->setPacketId(packetId);
        // Rows of the list open their box with "1" instead.
        box->setStatus(QStringLiteral("0"));
        box->setViewModel(new JQXTreasureBoxInfoViewModel);
        return box;
    });
}
