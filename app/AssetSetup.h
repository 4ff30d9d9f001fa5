#pragma once
// Start-up's part of the asset system: the resource table first, then the asset classes, so
// that Assets::initialize can create the catalogue "DefaultAssetLibrary" by name.
void registerEmbeddedResources();
void registerAssetClasses();
