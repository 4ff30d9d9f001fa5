#pragma once
// Brings up the asset catalogue: registers DefaultAssetLibrary as the library "default".
void initializeAssets();
