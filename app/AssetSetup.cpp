#include "app/AssetSetup.h"

void initializeAssets() {}
