#pragma once

#include <functional>

class PagedViewModelBase;
namespace rx {
class DisposeBag;
}
namespace ui {
class CollectionViewBase;
}

// Pull-to-refresh and load-more of a list over a paged view model: pulling down asks
// for page 1, pulling up (or tapping the footer) for the next page. Each page that
// arrives reloads the list; when nothing is on its way any more both controls stop,
// the footer shows the end of the data and hides while the list is empty. The list's
// own header and footer are kept (made when it has none). `mayLoad`, when given, is
// asked before each pull: false stops the control with nothing sent (for example,
// no user logged in; the page shows its login itself). The subscriptions go into
// `bag`, the page's.
void bindPagedList(ui::CollectionViewBase *list, PagedViewModelBase *viewModel, rx::DisposeBag &bag,
                   std::function<bool()> mayLoad = {});
