/*
 * Connects the embedded data to the platform: one function hands over the resource table, the
 * other registers classes with factories. Those factories read their blocks from the table when
 * called and throw if a block is missing.
 */
#include "app/AssetSetup.h"

#include "app/DefaultAssetLibrary.h"
#include "app/EmbeddedAssets.h"
#include "app/EmbeddedResources.h"
#include "app/KestruneLogo.h"
#include "platform/runtime/ClassRegistry.h"

void registerEmbeddedResources() { platform::Resources::registerTable(embeddedResources()); }

void registerAssetClasses() {
    auto& reg = platform::ClassRegistry::instance();
    reg.add<DefaultAssetLibrary>("DefaultAssetLibrary").create = [] {
        return std::make_shared<DefaultAssetLibrary>();
    };
    registerEmbeddedAssetClasses();
    platform::ClassInfo& logo = reg.add<kestrune::KestruneLogo>("com.kestrune.KestruneLogo");
    logo.staticMembers = {"resourceName"};
    logo.create = [] { return std::make_shared<kestrune::KestruneLogo>(); };
}
