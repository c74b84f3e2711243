#pragma once

// Where the order pages reach the group-buy pages: the pay-order page opens the detail
// of the group a paid group buy joined.
struct JQXGroupBuyPages {
    static void install();
};
