#pragma once

// Fills the store once per process with 20,000 price rows: the 264 rows of the
// catalogue's real titles and, as a large catalogue holds them, the cost items of
// other products.
void fillLargeCatalogue();
