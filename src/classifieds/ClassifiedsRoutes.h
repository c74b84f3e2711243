#pragma once

// The classifieds pages the shake tab hosts: jobs, second-hand goods, housing.
namespace ClassifiedsRoutes {
void install();
} // namespace ClassifiedsRoutes
