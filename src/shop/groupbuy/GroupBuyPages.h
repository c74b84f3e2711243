#pragma once

// The group-buy pages other features open: the detail of the group a paid group buy
// joined, which the pay-order page opens.
struct GroupBuyPages {
    static void install();
};
