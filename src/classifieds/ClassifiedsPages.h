#pragma once

// The classifieds pages the shake tab hosts: jobs, second-hand goods, housing.
namespace ClassifiedsPages {
void install();
} // namespace ClassifiedsPages
