#pragma once

// Every feature's pages in the page router, so any page may open any other.
void installAllPages();
