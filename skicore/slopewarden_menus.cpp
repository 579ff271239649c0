// The menu tree and what its entries do.
#include "skicore/slopewarden.h"

// The tree's entries arrive with the menus; until then the root is shown empty.
void SlopeWarden::buildMenus() {}

void SlopeWarden::menuCallback(Menu*, unsigned) {}
