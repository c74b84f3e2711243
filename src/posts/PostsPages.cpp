/*
 * Registers one factory per page id, so that other features can open these pages by id and
 * arguments without including their classes. Each factory creates the page with a new view model
 * of its own, passes the arguments on and returns the page as a plain ui::ViewController. A page
 * id works only after install() has run.
 */
#include "posts/PostsPages.h"

#include "community/JQXCommunityInfoModel.h"
#include "community/JQXHomeFeelAttentionModel.h"
#include "community/JQXHomeFeelViewModel.h"
#include "core/nav/Pages.h"
#include "posts/JQXCommunityDetailViewController.h"
#include "posts/JQXCommunityDetailViewModel.h"
#include "posts/JQXCommunityDetailsViewController.h"
#include "posts/JQXFlowerDetailViewModel.h"
#include "posts/JQXFlowerDetailViewcontroller.h"
#include "posts/JQXSendFlowerViewController.h"
#include "posts/JQXSendFlowerViewModel.h"
#include "posts/JQXSendPostViewController.h"
#include "posts/JQXSendPostViewModel.h"

void PostsPages::install() {
    nav::addPage(pages::PostDetails, [](const pages::PostDetailsArgs &args) -> ui::ViewController * {
        // Both pointers are dereferenced below, so a request lacking either gives no page.
        if (!args.post || !args.attention)
            return nullptr;
        const JQXCommunityInfoModel &post = *args.post;
        auto *detail = new JQXCommunityDetailsViewController(args.images, args.thumbs, *args.attention, post);
        // With an empty colour the setter is skipped and the page keeps its own default.
        if (!args.navColor.isEmpty())
            detail->setNavColor(args.navColor);
        detail->setInfoIndexPath(args.path);
        detail->setViewModel(new JQXCommunityDetailViewModel);
        detail->setType(post.type);
        detail->setSource_type(post.source_type);
        // The page reports a count and an index path, but the opener's callback takes only the
        // count, so the path is dropped here. The callback is captured by copy because args is
        // only a reference. Without a callback, no praise handler is set.
        if (args.praised)
            detail->setPraiseClick(
                [praised = args.praised](const QString &count, const ui::IndexPath &) { praised(count); });
        return detail;
    });
    nav::addPage(pages::ForwardPost, [](const JQXCommunityInfoModel &post) -> ui::ViewController * {
        auto *forward = new JQXCommunityDetailViewController;
        forward->setSourcemodel(post);
        // Despite the similar name, JQXCommunityDetailViewModel belongs to the details page above;
        // this page runs on JQXHomeFeelViewModel.
        forward->setViewModel(new JQXHomeFeelViewModel);
        return forward;
    });
    nav::addPage(pages::SendFlower, [](const QString &aid, const QString &navColor) -> ui::ViewController * {
        auto *gift = new JQXSendFlowerViewController;
        gift->setViewModel(new JQXSendFlowerViewModel);
        if (!navColor.isEmpty())
            gift->setNavColor(navColor);
        gift->setTopicid(aid);
        return gift;
    });
    nav::addPage(pages::SendPost, [](const QString &cid) -> ui::ViewController * {
        auto *page = new JQXSendPostViewController;
        page->setCid(cid);
        page->setViewModel(new JQXSendPostViewModel);
        return page;
    });
    nav::addPage(pages::FlowerRecords, [](int type, const QString &uid) -> ui::ViewController * {
        auto *page = new JQXFlowerDetailViewcontroller;
        page->setViewModel(new JQXFlowerDetailViewModel);
        page->setType(type);
        page->setIsLoad(false);
        page->setUid(uid);
        return page;
    });
}
